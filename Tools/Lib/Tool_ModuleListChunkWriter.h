#pragma once
// Writes the environment module list "EMOD" as the engine reads it: the 20-byte header (the chunk
// header and the module count), the environment's name, then per module its name, placement, region,
// required regions, flags and its collision mesh with the mesh's size before it (0: none).
#include <optional>
#include <string>
#include <vector>

#include "Tools/Lib/Tool_CollisionMeshWriter.h"

class Tool_ModuleListChunkWriter
{
public:
	struct Module
	{
		std::string m_xName = "module";
		Kelvo_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
		u32 m_uRegion = 0;
		u32 m_uReqdRegions = 0;
		u32 m_uFlags = 0; // 2 scenery, 4 exterior
		std::optional<Tool_CollisionMeshWriter::Mesh> m_xCollision;
	};

	static void Write(Tool_ChunkWriter& rxOut, const char* szEnvironment, const std::vector<Module>& axModules);
	// The stored collision mesh alone, as the chunk carries it after its size.
	static std::vector<u8> CollisionBytes(const Tool_CollisionMeshWriter::Mesh& rxMesh);
	// A collision mesh of the box's twelve triangles (its box and radius set), in module coordinates.
	static Tool_CollisionMeshWriter::Mesh BoxMesh(const Kelvo_Bounding_Box& rxBox);
};
