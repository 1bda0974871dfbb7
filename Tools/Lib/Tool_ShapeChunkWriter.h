#pragma once
// Writes a level's shapes as the engine reads them: "SHAP" (the shape hash, the flag word of the parts
// that follow and the parts in their order: line-of-sight mesh, 260 bytes of render data, fragment
// hash, dynamics mesh), "SHPD" (hash, flags and with flag bit 0 a box of six floats) and the shape
// mesh resource (RSCF kind 0, sub kind 1: hash, material index, index and vertex counts, 24 unused
// bytes, 32-byte float vertices and one strip of 16-bit indices). The writer adds no winding of its
// own: the strip's first triangle decides, and faces to be seen run anticlockwise on screen.
#include <optional>
#include <vector>

#include "Tools/Lib/Tool_CollisionMeshWriter.h"

class Tool_ChunkWriter;

class Tool_ShapeChunkWriter
{
public:
	static constexpr u32 kuRenderDataBytes = 260;

	struct Shape
	{
		u32 m_uHash = 0;
		std::optional<Tool_CollisionMeshWriter::Mesh> m_xLOSMesh{};
		bool m_bRenderData = false;
		std::optional<u32> m_uFragmentHash{};
		std::optional<Tool_CollisionMeshWriter::Mesh> m_xDynamicsMesh{};
	};
	struct Vertex
	{
		Kelvo_Vector_3 m_xPosition;
		Kelvo_Vector_3 m_xNormal{0, 0, -1};
		f32 m_fU = 0.0f, m_fV = 0.0f;
	};
	struct Mesh
	{
		u32 m_uHash = 0;
		s32 m_iMaterial = 0; // index in the file's material table
		std::vector<Vertex> m_axVertices{};
		std::vector<u16> m_ausStrip{};
	};

	static void WriteShape(Tool_ChunkWriter& rxOut, const Shape& rxShape);
	static void WriteShapeData(Tool_ChunkWriter& rxOut, u32 uHash, u32 uFlags, const Kelvo_Bounding_Box* pxBox);
	// The mesh resource's data, and the RSCF chunk carrying it.
	static std::vector<u8> MeshData(const Mesh& rxMesh);
	static void WriteMesh(Tool_ChunkWriter& rxOut, const char* szName, const Mesh& rxMesh);
	// A box's six faces as one strip (four vertices a face with its outward normal and texture
	// coordinates 0 to 1, faces joined by repeated indices), each face seen from outside.
	static Mesh BoxMesh(u32 uHash, s32 iMaterial, const Kelvo_Bounding_Box& rxBox);
	// A box-shaped shape of the name whole: SHAP with the box as its line-of-sight mesh (and the
	// fragment hash, when given), SHPD with the flags (and the box, with flag bit 0: its collisions),
	// and the box's mesh.
	static void WriteBoxShape(Tool_ChunkWriter& rxOut, const char* szName, const Kelvo_Bounding_Box& rxBox, s32 iMaterial,
							  u32 uFlags, std::optional<u32> uFragmentHash = {});
};
