// Animated models' meshes end to end, in process, over the world level: hierarchy meshes of both
// export layouts and a smooth skin read from the level file through the real loader, shown by models
// that the in-game render pass queues in the sorted render and draws through the game's model draws,
// their final poses set by the test in world space. Golden frame: a rigid model of each layout with
// its second bone turned, and a skin bent by two bones near the camera beside the same skin far away,
// where the first-bone path leaves it straighter.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_HierarchyRenderer.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_SmoothSkinRenderer.h"
#include "Tests/Support/Test_WorldFrames.h"
#include "Tools/Lib/Tool_ModelMeshWriter.h"
#include "Tools/Lib/Tool_ModelRenderable.h"
#include "Tools/Lib/Tool_ShapeChunkWriter.h"

namespace
{
typedef Kelvo_Hierarchy_System HS;
typedef Tool_ModelMeshWriter W;
constexpr u32 kuRigid5 = 0x40A5, kuRigid6 = 0x40A6, kuSkin = 0x40B0;

Kelvo_Matrix_3x3 TurnZ(f32 fAngle)
{
	const f32 c = std::cos(fAngle), s = std::sin(fAngle);
	return Kelvo_Matrix_3x3(c, -s, 0, s, c, 0, 0, 0, 1);
}

// A box as a strip of the hierarchy writer's vertices.
void AddBox(W::Hierarchy& rxMesh, s32 iMaterial, const Kelvo_Bounding_Box& rxBox, u32 uColour)
{
	const Tool_ShapeChunkWriter::Mesh xBox = Tool_ShapeChunkWriter::BoxMesh(0, iMaterial, rxBox);
	const u16 usFirst = u16(rxMesh.m_axVertices.size());
	for (const Tool_ShapeChunkWriter::Vertex& rx : xBox.m_axVertices)
		rxMesh.m_axVertices.push_back({rx.m_xPosition, rx.m_xNormal, uColour, rx.m_fU, rx.m_fV});
	W::HierarchyStrip xStrip{iMaterial, {}};
	for (u16 us : xBox.m_ausStrip)
		xStrip.m_ausIndices.push_back(u16(usFirst + us));
	rxMesh.m_axStrips.push_back(xStrip);
}

// A body (bone 0) and an arm (bone 1) reaching along +x from the bone's origin.
W::Hierarchy Rigid(u32 uHash, u32 uFlags, u32 uColour)
{
	W::Hierarchy xMesh{uHash, 2, uFlags, {}, {}};
	AddBox(xMesh, Test_WorldFrames::kuWall, Kelvo_Bounding_Box(-0.3f, 0.3f, -0.3f, 0.3f, -0.3f, 0.3f), uColour);
	AddBox(xMesh, Test_WorldFrames::kuWall, Kelvo_Bounding_Box(0.0f, 0.9f, -0.1f, 0.1f, -0.1f, 0.1f), uColour);
	return xMesh;
}

// A flat bar 1.6 high facing the camera, its bottom on bone 0 and its top on bone 1 (both at rest at
// the bar's foot): its bottom three rows follow bone 0, its top three bone 1 and the three between
// share 128 to 127.
W::Skin Bar(u32 uHash)
{
	W::Skin xSkin{uHash, 2, s32(Test_WorldFrames::kuWall), 0, {}, {}, {}, {}};
	constexpr int kiRows = 9;
	for (int r = 0; r < kiRows; ++r)
	{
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
		xSkin.m_ausStrip.push_back(u16(2 * r));
		xSkin.m_ausStrip.push_back(u16(2 * r + 1));
	}
	return xSkin;
}

class Models_Frames : public Test_WorldFrames
{
protected:
	static void SetUpTestSuite() { Kelvo_ClassifiedList_System::Initialise(); }
	static void TearDownTestSuite() { Kelvo_ClassifiedList_System::Shutdown(); }
	Models_Frames()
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
		m_xRigid5.m_uNameHashID = kuRigid5;
		m_xRigid6.m_uNameHashID = kuRigid6;
		m_xSkin.m_uNameHashID = kuSkin;
		m_xSkin.NumberOfVertices = 18;
	}
	~Models_Frames() override
	{
		m_axShown.clear();
		HS::s_pxSkin = nullptr;
		HS::s_bBonesInWorldspace = false;
		Kelvo_GX_HierarchyRenderer::Reset();
		Kelvo_GX_SmoothSkinRenderer::Reset();
	}
	Tool_ModelRenderable& Show(Kelvo_Hierarchy_Skin& rxSkin, const Kelvo_Vector_3& xPos, const Kelvo_Vector_3& xBone1,
							   const Kelvo_Matrix_3x3& xTurn1)
	{
		m_axShown.push_back(std::make_unique<Tool_ModelRenderable>(4000 + u32(m_axShown.size()), rxSkin, xPos));
		Kelvo_Matrix_3x3 xIdentity;
		xIdentity.Identity();
		m_axShown.back()->m_axBones = {{xPos, xIdentity}, {xPos + xBone1, xTurn1}};
		return *m_axShown.back();
	}

	Kelvo_Hierarchy_Skin m_xRigid5, m_xRigid6, m_xSkin;
	std::vector<std::unique_ptr<Tool_ModelRenderable>> m_axShown;
};

TEST_F(Models_Frames, RigidModelsOfBothLayoutsAndASkinNearAndFarDrawAsTheirGolden)
{
	LoadLevel(1, Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals,
			  [](Tool_ChunkWriter& rxOut) {
				  W::WriteHierarchy(rxOut, "rigid5", Rigid(kuRigid5, 5, 0xFFFFFFFFu));
				  W::WriteHierarchy(rxOut, "rigid6", Rigid(kuRigid6, 6, 0x40FF40FFu));
				  W::WriteSkin(rxOut, "bar", Bar(kuSkin));
			  });
	ASSERT_NE(Kelvo_GX_HierarchyRenderer::GetHierarchy(kuRigid6), nullptr);
	ASSERT_NE(Kelvo_GX_SmoothSkinRenderer::GetSkin(kuSkin), nullptr);
	AddPlayer(0);
	const Kelvo_Matrix_3x3 xArmTurn = TurnZ(-0.7f), xBend = TurnZ(0.9f);
	Show(m_xRigid5, Kelvo_Vector_3(2.4f, -0.8f, 5.0f), Kelvo_Vector_3(0.3f, 0.0f, 0.0f), xArmTurn);
	Show(m_xRigid6, Kelvo_Vector_3(3.8f, -0.8f, 5.0f), Kelvo_Vector_3(0.3f, 0.0f, 0.0f), xArmTurn);
	Show(m_xSkin, Kelvo_Vector_3(6.4f, 0.0f, 5.0f), Kelvo_Vector_3(0.0f, -0.8f, 0.0f), xBend);
	Show(m_xSkin, Kelvo_Vector_3(5.0f, 0.0f, 11.5f), Kelvo_Vector_3(0.0f, -0.8f, 0.0f), xBend);
	const Test_Picture xFrame = Frame();
	EXPECT_TRUE(Test_MatchesGolden("models_rigid_and_skins", xFrame));
	// The camera's level-of-detail metric puts the near skin on the full path and the far one on the
	// first-bone path.
	const Kelvo_CameraData& rxCamera = Kelvo_Camera::s_axCameraStorage[0];
	const f32 fNear = (rxCamera.Position - m_axShown[2]->m_xPos).Magnitude() * rxCamera.m_fLODMetric;
	const f32 fFar = (rxCamera.Position - m_axShown[3]->m_xPos).Magnitude() * rxCamera.m_fLODMetric;
	EXPECT_LT(fNear, Kelvo_GX_SmoothSkin::kfSimpleDistance);
	EXPECT_GE(fFar, Kelvo_GX_SmoothSkin::kfSimpleDistance);
	EXPECT_GT(Kelvo_Render::s_uNumHierarchiesRendered + Kelvo_Render::s_uNumSmoothSkinsRendered, 0u);
}
} // namespace
