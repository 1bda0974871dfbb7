/*
 * Collects coloured quads into per-module meshes in memory, then writes them out with a module
 * world built from a list of boxes. Quads accumulate in m_xEnvironment across calls, and
 * WriteLevel changes nothing in the object, so one set of meshes can be written several times with
 * different boxes, versions or flags. A mesh's index is its module's number, which is also its
 * box's place in the list.
 */
#include "Tests/Support/Test_EnvironmentMeshes.h"

#include "Tools/Lib/Tool_ModuleLinkingChunkWriter.h"
#include "Tools/Lib/Tool_ModuleTreeChunkWriter.h"
#include "Tools/Lib/Tool_TextureNamesChunkWriter.h"

void Test_EnvironmentMeshes::Quad(u32 uMesh, const std::array<Kelvo_Vector_3, 4>& axCorners,
								  const std::array<u8, 3>& aucColour, u32 uMaterial)
{
	// Growing to uMesh + 1 also makes empty meshes for the numbers skipped.
	if (m_xEnvironment.m_axMeshes.size() <= uMesh)
		m_xEnvironment.m_axMeshes.resize(uMesh + 1);
	Tool_EnvironmentMeshWriter::Mesh& rxMesh = m_xEnvironment.m_axMeshes[uMesh];
	// Strip indexes count from the start of the mesh, not of the quad: a second quad starts at 4
	// and its strip is 4, 5, 7, 6.
	const u16 usFirst = u16(rxMesh.m_axVertices.size());
	for (u32 i = 0; i < 4; ++i)
	{
		Tool_EnvironmentMeshWriter::Vertex xVertex;
		xVertex.m_usPosition = u16(rxMesh.m_axPositions.size());
		std::copy(aucColour.begin(), aucColour.end(), xVertex.m_aucColour);
		// Corners 0 to 3 get (0, 0), (0, 1024), (1024, 1024) and (1024, 0), following the loop.
		xVertex.m_asTexCoord[0] = s16((i == 2 || i == 3) ? 1024 : 0);
		xVertex.m_asTexCoord[1] = s16((i == 1 || i == 2) ? 1024 : 0);
		rxMesh.m_axPositions.push_back(axCorners[i]);
		rxMesh.m_axVertices.push_back(xVertex);
		rxMesh.m_xBox.Set(axCorners[i]);
	}
	Tool_EnvironmentMeshWriter::Strip xStrip;
	xStrip.m_uMaterial = uMaterial;
	// Swapping the last two corners turns loop order into strip order: the triangles c0 c1 c3 and
	// c1 c3 c2 share the diagonal and cover the quad, where loop order would make them overlap.
	xStrip.m_ausVertices = {usFirst, u16(usFirst + 1), u16(usFirst + 3), u16(usFirst + 2)};
	rxMesh.m_axStrips.push_back(xStrip);
}

// Top left, bottom left, bottom right, top right as the camera sees them (y down): anticlockwise.
void Test_EnvironmentMeshes::FacingQuad(u32 uMesh, f32 x, f32 y, f32 z, f32 h, const std::array<u8, 3>& aucColour,
										u32 uMaterial)
{
	Quad(uMesh,
		 {Kelvo_Vector_3(x - h, y - h, z), Kelvo_Vector_3(x - h, y + h, z), Kelvo_Vector_3(x + h, y + h, z),
		  Kelvo_Vector_3(x + h, y - h, z)},
		 aucColour, uMaterial);
}

void Test_EnvironmentMeshes::WriteLevel(Tool_ChunkWriter& rxFile, const std::vector<Kelvo_Bounding_Box>& axModuleBoxes,
										u32 uVersion, u32 uFlags) const
{
	std::vector<Tool_ModuleListChunkWriter::Module> axModules;
	std::vector<Tool_ModuleTreeChunkWriter::Leaf> axLeaves;
	std::vector<std::vector<u32>> aauLinks;
	for (u32 i = 0; i < axModuleBoxes.size(); ++i)
	{
		Tool_ModuleListChunkWriter::Module xModule;
		xModule.m_xCollision = Tool_ModuleListChunkWriter::BoxMesh(axModuleBoxes[i]);
		axModules.push_back(xModule);
		axLeaves.push_back({axModuleBoxes[i], i});
		aauLinks.emplace_back();
		// With three boxes module 1 links to 0 and 2. A lone module still gets its empty list,
		// which keeps the lists in step with the modules.
		for (u32 j = 0; j < axModuleBoxes.size(); ++j)
			if (j != i)
				aauLinks.back().push_back(j);
	}
	Tool_ModuleListChunkWriter::Write(rxFile, "world", axModules);
	Tool_ModuleTreeChunkWriter::Write(rxFile, axLeaves);
	Tool_ModuleLinkingChunkWriter::Write(rxFile, aauLinks);
	if (!m_axTextures.empty())
		Tool_TextureNamesChunkWriter::Write(rxFile, m_axTextures);
	if (!m_axMaterials.empty())
		Tool_MaterialChunkWriter::Write(rxFile, 5, m_axMaterials);
	Tool_EnvironmentMeshWriter::Write(rxFile, "meshes", uVersion, uFlags, m_xEnvironment);
	rxFile.EndID();
}
