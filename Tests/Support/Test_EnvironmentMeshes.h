#pragma once
// Environment meshes for the geometry tests, with the module world they belong to: quads as strips
// (corners in loop order, the visible side seeing them run anticlockwise on screen), one mesh per
// module, and a level file of EMOD, LBAB, MLIN, the textures' names and materials, and the mesh
// resource.
#include <array>

#include <string>

#include "Tools/Lib/Tool_EnvironmentMeshWriter.h"
#include "Tools/Lib/Tool_MaterialChunkWriter.h"
#include "Tools/Lib/Tool_ModuleListChunkWriter.h"

class Tool_ChunkWriter;

class Test_EnvironmentMeshes
{
public:
	// Adds a quad to mesh uMesh (made when missing) as the strip c0, c1, c3, c2 with one colour.
	void Quad(u32 uMesh, const std::array<Kelvo_Vector_3, 4>& axCorners, const std::array<u8, 3>& aucColour,
			  u32 uMaterial = 0);
	// A square of side 2 x fHalf facing the camera at the origin looking along +Z, centred at (x, y, z).
	void FacingQuad(u32 uMesh, f32 x, f32 y, f32 z, f32 fHalf, const std::array<u8, 3>& aucColour, u32 uMaterial = 0);

	// The level: one module per box (a box mesh at the origin's placement), every module linked to
	// every other, the tree over the boxes and the meshes in the given version and flags.
	void WriteLevel(Tool_ChunkWriter& rxFile, const std::vector<Kelvo_Bounding_Box>& axModuleBoxes, u32 uVersion,
					u32 uFlags) const;

	Tool_EnvironmentMeshWriter::Environment m_xEnvironment;
	// Written before the meshes when there are any: the texture names and the materials, whose
	// textures are indexes into the names.
	std::vector<std::string> m_axTextures;
	std::vector<Tool_MaterialChunkWriter::Material> m_axMaterials;
};
