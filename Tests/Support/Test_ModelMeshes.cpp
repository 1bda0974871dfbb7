/*
 * Builds small two-bone models in memory for the model-mesh writer, and the skin records that go
 * with them. The rigid model is two boxes appended to one vertex list by Test_AddBoxStrip; the bar
 * skin is laid out row by row with its bone weights. The hashes come from the caller, who has to
 * give a mesh and its record the same one for them to match.
 */
#include "Tests/Support/Test_ModelMeshes.h"

#include <cmath>

#include "Tools/Lib/Tool_ShapeChunkWriter.h"

Kelvo_Matrix_3x3 Test_TurnZ(f32 fAngle)
{
	const f32 c = std::cos(fAngle), s = std::sin(fAngle);
	return Kelvo_Matrix_3x3(c, -s, 0, s, c, 0, 0, 0, 1);
}

void Test_AddBoxStrip(Tool_ModelMeshWriter::Hierarchy& rxMesh, s32 iMaterial, const Kelvo_Bounding_Box& rxBox, u32 uColour)
{
	const Tool_ShapeChunkWriter::Mesh xBox = Tool_ShapeChunkWriter::BoxMesh(0, iMaterial, rxBox);
	// The box's indices count from its own first vertex, so they are moved up by the vertices
	// already in the mesh. They are 16 bits wide, which limits the mesh to 65536 vertices.
	const u16 usFirst = u16(rxMesh.m_axVertices.size());
	for (const Tool_ShapeChunkWriter::Vertex& rx : xBox.m_axVertices)
		rxMesh.m_axVertices.push_back({rx.m_xPosition, rx.m_xNormal, uColour, rx.m_fU, rx.m_fV});
	Tool_ModelMeshWriter::HierarchyStrip xStrip{iMaterial, {}};
	for (u16 us : xBox.m_ausStrip)
		xStrip.m_ausIndices.push_back(u16(usFirst + us));
	rxMesh.m_axStrips.push_back(xStrip);
}

Tool_ModelMeshWriter::Hierarchy Test_RigidModel(u32 uHash, u32 uFlags, s32 iMaterial, u32 uBodyColour, u32 uArmColour)
{
	Tool_ModelMeshWriter::Hierarchy xMesh{uHash, 2, uFlags, {}, {}};
	Test_AddBoxStrip(xMesh, iMaterial, Kelvo_Bounding_Box(-0.3f, 0.3f, -0.3f, 0.3f, -0.3f, 0.3f), uBodyColour);
	Test_AddBoxStrip(xMesh, iMaterial, Kelvo_Bounding_Box(0.0f, 0.9f, -0.1f, 0.1f, -0.1f, 0.1f), uArmColour);
	return xMesh;
}

Tool_ModelMeshWriter::Skin Test_BarSkin(u32 uHash, s32 iMaterial)
{
	Tool_ModelMeshWriter::Skin xSkin{uHash, 2, iMaterial, 0, {}, {}, {}, {}};
	constexpr int kiRows = 9;
	for (int r = 0; r < kiRows; ++r)
	{
		// Rows lie 0.2 apart, from y = 0 at row 0 through -0.8 at row 4 to -1.6 at row 8. The
		// weights below add up to 255 in each row.
		const f32 y = -1.6f * f32(r) / f32(kiRows - 1);
		std::vector<std::pair<u8, u8>> axBones;
		if (r < 3)
			axBones = {{0, 255}};
		else if (r > 5)
			axBones = {{1, 255}};
		else
			axBones = {{0, 128}, {1, 127}};
		for (const f32 x : {-0.2f, 0.2f})
			xSkin.m_axVertices.push_back({Kelvo_Vector_3(x, y, 0), Kelvo_Vector_3(0, 0, -1), 0.5f, 0.5f, axBones});
		// Row r owns vertices 2r and 2r + 1, so the strip runs 0 to 17 and joins each row to the
		// next.
		xSkin.m_ausStrip.push_back(u16(2 * r));
		xSkin.m_ausStrip.push_back(u16(2 * r + 1));
	}
	return xSkin;
}

Test_ModelSkins::Test_ModelSkins(u32 uRigid5, u32 uRigid6, u32 uSkin)
{
	for (Kelvo_Hierarchy_Skin* pxSkin : {&m_xRigid5, &m_xRigid6, &m_xSkin})
	{
		pxSkin->NumberOfBones = 2;
		pxSkin->BoneRestPosition = new Kelvo_Vector_3[2]{Kelvo_Vector_3(0, 0, 0), Kelvo_Vector_3(0, 0, 0)};
		pxSkin->BoneRestOrientation = new Kelvo_Matrix_3x3[2];
		pxSkin->BoneRestOrientation[0].Identity();
		pxSkin->BoneRestOrientation[1].Identity();
		pxSkin->m_xBB = Kelvo_Bounding_Box(-0.5f, 0.5f, -1.6f, 0.0f, -0.5f, 0.5f);
	}
	m_xRigid5.m_uNameHashID = uRigid5;
	m_xRigid6.m_uNameHashID = uRigid6;
	m_xSkin.m_uNameHashID = uSkin;
	// Nine rows of two, as Test_BarSkin builds them: a change to its row count has to be made here
	// too.
	m_xSkin.NumberOfVertices = 18;
}
