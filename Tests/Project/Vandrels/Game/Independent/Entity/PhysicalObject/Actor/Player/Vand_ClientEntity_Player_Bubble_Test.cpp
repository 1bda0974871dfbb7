// The thought bubble's place on the screen of the player's own camera: the point over the skin's
// collision box projected, the scale by the camera's distance, the shift on the right-hand view of a
// split screen, hidden behind the camera, and left alone in a mini-game.
#include <memory>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_ThoughtBubble.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerPlayerTest.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"

namespace
{
typedef Vand_ClientEntity_Player P;
typedef Vand_ThoughtBubble Bubble;
const char* const kszBody = "bubble_test_body";

class Vand_PlayerBubble : public Vand_ServerPlayerTest
{
protected:
	void SetUp() override
	{
		Vand_ServerPlayerTest::SetUp();
		Tool_ChunkWriter xFile;
		Tool_HierarchyWriter::Skin xBody;
		xBody.m_xName = kszBody;
		xBody.m_axBones = {Tool_HierarchyWriter::Bone{}};
		Tool_HierarchyWriter::WriteSkin(xFile, xBody);
		m_xLoad.Load(xFile);
		ASSERT_EQ(m_xLoad.LoadLog(), "");
		m_eSavedGameType = Vand_Settings::s_eGameType;
		m_iSavedWidth = Kelvo_Viewport::Width;
		m_iSavedHeight = Kelvo_Viewport::Height;
		Kelvo_Viewport::Width = 640;
		Kelvo_Viewport::Height = 480;
		Kelvo_Camera::SetToDefaults();
		m_pxPlayer.reset(MakeTwin(2000, VAND_CHARACTER_TYPE_TOVIK));
		m_pxPlayer->SetSkin(Kelvo_GetHashID(kszBody));
		ASSERT_NE(m_pxPlayer->GetModelAnimation(), nullptr);
		m_pxPlayer->TeleportTo(Kelvo_Vector_3(0, 0, 0), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
		m_pxPlayer->GetModelAnimation()->m_xPosition = Kelvo_Vector_3(0, 0, 0);
		m_pxPlayer->SetPlayerFlag(P::kuUsingThoughtBubble, true);
	}
	void TearDown() override
	{
		m_pxPlayer.reset();
		Vand_Settings::s_eGameType = m_eSavedGameType;
		Kelvo_Viewport::Width = m_iSavedWidth;
		Kelvo_Viewport::Height = m_iSavedHeight;
		Kelvo_Camera::SetCameraIndex(0);
		Kelvo_Camera::SetToDefaults();
		Vand_ServerPlayerTest::TearDown();
	}
	// The camera of the index at the place, looking along +Z, over the whole screen or its right half.
	static void Camera(u32 uIndex, const Kelvo_Vector_3& xAt, bool bRightHalf = false)
	{
		Kelvo_Camera::SetCameraIndex(uIndex);
		Kelvo_Camera::SetToDefaults();
		Kelvo_Camera::SetPosition(xAt);
		Kelvo_Camera::SetOrientation(Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
		if (bRightHalf)
			Kelvo_Camera::SetViewingArea(0.5f, 1.0f, 0.5f, 0.0f);
	}
	Bubble& TheBubble() const { return *m_pxPlayer->m_pxThoughtBubble; }

	Test_HierarchyLoad m_xLoad;
	std::unique_ptr<Vand_ServerPlayerTest_Twin> m_pxPlayer;
	VAND_GAMETYPES m_eSavedGameType{};
	s32 m_iSavedWidth = 0;
	s32 m_iSavedHeight = 0;
};
} // namespace

// Seen from 5 m the bubble is shown at the projected point over the box at full scale; from 20 m at
// half scale. The player's own camera (index 1 here) is made current first.
TEST_F(Vand_PlayerBubble, TheBubbleSitsOverTheBoxAndScalesWithDistance)
{
	m_pxPlayer->m_pxGameCamera->m_iCameraIndex = 1;
	for (const auto& [fDistance, fScale] : {std::pair{5.0f, 1.0f}, std::pair{20.0f, 0.5f}})
	{
		SCOPED_TRACE(fDistance);
		Camera(1, Kelvo_Vector_3(0, 0, -fDistance));
		Kelvo_Camera::SetCameraIndex(0);
		m_pxPlayer->UpdateThoughtBubble();
		EXPECT_EQ(Kelvo_Camera::s_uCameraIndex, 1u);
		EXPECT_NE(TheBubble().m_eState, Bubble::VAND_THOUGHTBUBBLE_DISABLED);
		EXPECT_NEAR(TheBubble().m_fDistanceScale, fScale, 1e-5f);

		// The point 0.3 over the box's top (Y down), projected by the camera.
		const Kelvo_Bounding_Box& rxBox = m_pxPlayer->GetModelAnimation()->GetSkin()->GetCollisionBB();
		Kelvo_Vector_3 xPoint(0.5f * (rxBox.MinX + rxBox.MaxX), rxBox.MinY - 0.3f, 0.5f * (rxBox.MinZ + rxBox.MaxZ));
		ASSERT_TRUE(Kelvo_Camera::ProjectWorldCoordsToScreenSpace(xPoint, true));
		EXPECT_NEAR(TheBubble().m_xPosition.x, xPoint.x, 1e-3f);
		EXPECT_NEAR(TheBubble().m_xPosition.y, xPoint.y, 1e-3f);
		EXPECT_LT(xPoint.y, 0.5f * f32(Kelvo_Viewport::Height)) << "above the screen's middle";
	}
}

// On the right half of a 640-pixel screen the bubble moves 10 pixels right of its projected point;
// behind the camera it is hidden and placed at the origin plus that shift, keeping its scale.
TEST_F(Vand_PlayerBubble, TheRightHandViewShiftsItAndBehindTheCameraItFades)
{
	Camera(0, Kelvo_Vector_3(0, 0, -20), true);
	Kelvo_Vector_2 xProjected;
	f32 fDistance = 0.0f;
	ASSERT_TRUE(m_pxPlayer->GetThoughtBubbleSourceScreenPosition(xProjected, fDistance));
	EXPECT_FLOAT_EQ(fDistance, 20.0f);
	m_pxPlayer->UpdateThoughtBubble();
	EXPECT_NEAR(TheBubble().m_xPosition.x, xProjected.x + 10.0f, 1e-3f);
	EXPECT_NEAR(TheBubble().m_xPosition.y, xProjected.y, 1e-3f);
	EXPECT_NEAR(TheBubble().m_fDistanceScale, 0.5f, 1e-5f);

	Camera(0, Kelvo_Vector_3(0, 0, 5), true);
	EXPECT_FALSE(m_pxPlayer->GetThoughtBubbleSourceScreenPosition(xProjected, fDistance));
	m_pxPlayer->UpdateThoughtBubble();
	EXPECT_EQ(TheBubble().m_eState, Bubble::VAND_THOUGHTBUBBLE_DISABLING);
	EXPECT_NEAR(TheBubble().m_xPosition.x, 10.0f, 1e-5f);
	EXPECT_EQ(TheBubble().m_xPosition.y, 0.0f);
	EXPECT_NEAR(TheBubble().m_fDistanceScale, 0.5f, 1e-5f) << "kept while it fades";
}

// Off to the side beyond the view it is hidden; in a mini-game nothing changes; a hidden bubble with
// nothing to show is left as it is.
TEST_F(Vand_PlayerBubble, OutsideTheViewInAMiniGameOrIdleItIsNotShown)
{
	Camera(0, Kelvo_Vector_3(30, 0, -5));
	m_pxPlayer->UpdateThoughtBubble();
	EXPECT_EQ(TheBubble().m_eState, Bubble::VAND_THOUGHTBUBBLE_DISABLED);

	Camera(0, Kelvo_Vector_3(0, 0, -5));
	Vand_Settings::s_eGameType = VAND_GAMETYPES(5);
	m_pxPlayer->UpdateThoughtBubble();
	EXPECT_EQ(TheBubble().m_eState, Bubble::VAND_THOUGHTBUBBLE_DISABLED);
	EXPECT_EQ(TheBubble().m_xPosition.x, 0.0f);

	Vand_Settings::s_eGameType = m_eSavedGameType;
	m_pxPlayer->SetPlayerFlag(P::kuUsingThoughtBubble, false);
	TheBubble().m_xPosition = Kelvo_Vector_2(7, 7);
	m_pxPlayer->UpdateThoughtBubble();
	EXPECT_EQ(TheBubble().m_xPosition.x, 7.0f) << "not moved";
}
