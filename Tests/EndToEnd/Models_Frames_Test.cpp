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
#include "Tests/Support/Test_ModelMeshes.h"
#include "Tests/Support/Test_WorldFrames.h"
#include "Tools/Lib/Tool_ModelMeshWriter.h"
#include "Tools/Lib/Tool_ModelRenderable.h"
#include "Tools/Lib/Tool_ShapeChunkWriter.h"

namespace
{
typedef Kelvo_Hierarchy_System HS;
typedef Tool_ModelMeshWriter W;
constexpr u32 kuRigid5_ModelsFrames = 0x40A5, kuRigid6_ModelsFrames = 0x40A6, kuSkin_ModelsFrames = 0x40B0;

class Models_Frames : public Test_WorldFrames
{
protected:
	static void SetUpTestSuite() { Kelvo_ClassifiedList_System::Initialise(); }
	static void TearDownTestSuite() { Kelvo_ClassifiedList_System::Shutdown(); }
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

	Test_ModelSkins m_xSkins{kuRigid5_ModelsFrames, kuRigid6_ModelsFrames, kuSkin_ModelsFrames};
	Kelvo_Hierarchy_Skin &m_xRigid5 = m_xSkins.m_xRigid5, &m_xRigid6 = m_xSkins.m_xRigid6, &m_xSkin = m_xSkins.m_xSkin;
	std::vector<std::unique_ptr<Tool_ModelRenderable>> m_axShown;
};

TEST_F(Models_Frames, RigidModelsOfBothLayoutsAndASkinNearAndFarDrawAsTheirGolden)
{
	LoadLevel(1, Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals,
			  [](Tool_ChunkWriter& rxOut) {
				  W::WriteHierarchy(rxOut, "rigid5", Test_RigidModel(kuRigid5_ModelsFrames, 5, kuWall, 0xFFFFFFFFu, 0xFFFFFFFFu));
				  W::WriteHierarchy(rxOut, "rigid6", Test_RigidModel(kuRigid6_ModelsFrames, 6, kuWall, 0x40FF40FFu, 0x40FF40FFu));
				  W::WriteSkin(rxOut, "bar", Test_BarSkin(kuSkin_ModelsFrames, kuWall));
			  });
	ASSERT_NE(Kelvo_GX_HierarchyRenderer::GetHierarchy(kuRigid6_ModelsFrames), nullptr);
	ASSERT_NE(Kelvo_GX_SmoothSkinRenderer::GetSkin(kuSkin_ModelsFrames), nullptr);
	AddPlayer(0);
	const Kelvo_Matrix_3x3 xArmTurn = Test_TurnZ(-0.7f), xBend = Test_TurnZ(0.9f);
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
