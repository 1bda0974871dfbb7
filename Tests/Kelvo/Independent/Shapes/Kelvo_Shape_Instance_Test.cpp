// The shape instance's camera tests (the sphere against the view's side planes, the player rules, the
// module test and its switches), the mask it queues in the sorted render, the world box, the ambient
// colour word and what never draws.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Debugging/Kelvo_ScreenShot_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Light/Kelvo_Lighting_System.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_SortedRender.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_Instance.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_System.h"
#include "Tests/Support/Test_AnimationRig.h"
#include "Tests/Support/Test_Cameras.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_Written.h"
#include "Tools/Lib/Tool_ModuleListChunkWriter.h"

namespace
{
constexpr u32 kuShapeInstanceShape = 0x5A9E;
constexpr u32 kuBare = 0xBA4E;

class Kelvo_Shape_InstanceTest : public ::testing::Test
{
protected:
	Kelvo_Shape_InstanceTest()
	{
		Kelvo_Shape_System::Reset();
		// A box of radius 5 (half sizes 3 and 4, flat in z) as the line-of-sight mesh.
		Tool_ChunkWriter xOut;
		Tool_CollisionMeshWriter::Write(xOut, Tool_ModuleListChunkWriter::BoxMesh(Kelvo_Bounding_Box(-3, 3, -4, 4, 0, 0)));
		const Test_Written xBytes(xOut);
		Kelvo_BE_Cursor xCursor = xBytes.Cursor();
		Kelvo_Shape xShape;
		xShape.m_pxLOSCollisionData = new Kelvo_CollisionMesh(xCursor);
		Kelvo_Shape_System::s_xHandler.m_xShapeTree.Add(kuShapeInstanceShape, std::move(xShape));
		Kelvo_Shape_System::s_xHandler.m_xShapeTree.Add(kuBare, Kelvo_Shape());
		m_abWasEnabled = Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_OBJECTS];
		Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_OBJECTS] = true;
		Kelvo_Camera::SetNumberOfCameras(2);
		for (u32 c = 0; c < 2; ++c)
			Test_PlaceCamera(c, Kelvo_Vector_3(0, 0, 0), 0.0f, 1000 + c);
		m_xInstance.SetShape(kuShapeInstanceShape);
		m_xInstance.m_uFlags |= Kelvo_Shape_Instance::kuFlagSkipModuleTest;
	}
	~Kelvo_Shape_InstanceTest() override
	{
		Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_OBJECTS] = m_abWasEnabled;
		Kelvo_SortedRender::m_bActive = false;
		Kelvo_Camera::SetNumberOfCameras(1);
		Kelvo_Camera::SetCameraIndex(0);
		Kelvo_Camera::SetToDefaults();
		m_xInstance.SetShape(0);
		Kelvo_Shape_System::Reset();
	}
	void Place(const Kelvo_Vector_3& xPos)
	{
		Kelvo_Matrix_3x3 xOri;
		xOri.Identity();
		m_xInstance.SetNewPosAndOri(xPos, xOri);
	}
	// The mask the instance queues in the sorted render; 0 when it queues nothing.
	u32 QueuedMask()
	{
		Kelvo_SortedRender::Start();
		m_xInstance.Render(0);
		const u32 uMask = Kelvo_SortedRender::GetQueueSize() == 1
							  ? static_cast<Kelvo_SortedRenderItem_Shape*>(Kelvo_SortedRender::GetQueued(0))->m_uCamVisFlags
							  : 0;
		Kelvo_SortedRender::m_bActive = false;
		return uMask;
	}

	Kelvo_Shape_Instance m_xInstance;
	bool m_abWasEnabled;
};

TEST_F(Kelvo_Shape_InstanceTest, TheSphereTouchingAPlaneIsSeenAndOneBehindTheCameraIsNot)
{
	const struct
	{
		Kelvo_Vector_3 m_xPos;
		bool m_bSeen;
	} axCases[] = {
		{Kelvo_Vector_3(0, 0, 10), true},
		{Kelvo_Vector_3(0, 0, -5), true},		  // z + r = 0
		{Kelvo_Vector_3(0, 0, -5.01f), false},	  // wholly behind
		{Kelvo_Vector_3(16.0f, 0, 10), true},	  // 10 + 5 x 1.414 = 17.07 past the side
		{Kelvo_Vector_3(17.2f, 0, 10), false},
		{Kelvo_Vector_3(-17.2f, 0, 10), false},
		{Kelvo_Vector_3(0, 17.2f, 10), false},
		{Kelvo_Vector_3(0, -12.0f, 10), true}, // the view is lower than it is wide
	};
	for (const auto& rxCase : axCases)
	{
		Place(rxCase.m_xPos);
		EXPECT_EQ(m_xInstance.IsVisibleToCamera(0), rxCase.m_bSeen) << rxCase.m_xPos.x << " " << rxCase.m_xPos.y << " " << rxCase.m_xPos.z;
	}
	// Without the frustum test a place behind the camera is seen.
	m_xInstance.m_uFlags |= Kelvo_Shape_Instance::kuFlagSkipFrustumTest;
	Place(Kelvo_Vector_3(0, 0, -50));
	EXPECT_TRUE(m_xInstance.IsVisibleToCamera(0));
}

TEST_F(Kelvo_Shape_InstanceTest, PlayerRulesAndTheMaskOfTheCamerasThatSee)
{
	Place(Kelvo_Vector_3(0, 0, 10));
	EXPECT_EQ(QueuedMask(), 0x3u);
	// Camera 1 turned away: only camera 0 sees (bit 0); camera 0 turned away instead: bit 1.
	Test_PlaceCamera(1, Kelvo_Vector_3(0, 0, 0), 3.1415927f, 1001);
	EXPECT_EQ(QueuedMask(), 0x1u);
	Test_PlaceCamera(1, Kelvo_Vector_3(0, 0, 0), 0.0f, 1001);
	Test_PlaceCamera(0, Kelvo_Vector_3(0, 0, 0), 3.1415927f, 1000);
	EXPECT_EQ(QueuedMask(), 0x2u);
	Test_PlaceCamera(0, Kelvo_Vector_3(0, 0, 0), 0.0f, 1000);
	// An inactive camera sees nothing.
	Kelvo_Camera::s_axCameraStorage[1].m_bIsActive = false;
	EXPECT_EQ(QueuedMask(), 0x1u);
	Kelvo_Camera::s_axCameraStorage[1].m_bIsActive = true;

	m_xInstance.m_uRenderOnlyForThisPlayer = 1000;
	EXPECT_EQ(QueuedMask(), 0x1u);
	m_xInstance.m_uRenderOnlyForThisPlayer = Kelvo_Shape_Instance::kuNoPlayer;
	m_xInstance.m_uIgnoreForThisPlayer = 1001;
	EXPECT_EQ(QueuedMask(), 0x1u);
	m_xInstance.m_uIgnoreForThisPlayer = Kelvo_Shape_Instance::kuNoPlayer;
	// Carried (two models up) by player 1001's entity: hidden from that player's camera.
	Kelvo_Animation xRoot(0u), xCarrier(0u);
	xRoot.ParentEntityGuid = 1001;
	xCarrier.m_pxParent = &xRoot;
	m_xInstance.m_pxParentAnimation = &xCarrier;
	EXPECT_EQ(QueuedMask(), 0x1u);
	m_xInstance.m_pxParentAnimation = nullptr;

	// Without the module switch the box query decides: no modules, so nothing is seen; with a list whose
	// modules are not drawn, nothing either.
	m_xInstance.m_uFlags &= ~Kelvo_Shape_Instance::kuFlagSkipModuleTest;
	EXPECT_EQ(QueuedMask(), 0u);
	m_xInstance.m_ausModuleList[0] = 0;
	EXPECT_EQ(QueuedMask(), 0u);
	m_xInstance.m_uFlags |= Kelvo_Shape_Instance::kuFlagSkipModuleTest;
	EXPECT_EQ(QueuedMask(), 0x3u) << "with a list and the switch, the sphere decides";
	m_xInstance.InvalidateModuleList();

	// A mask given is queued as it stands, with no test.
	Place(Kelvo_Vector_3(0, 0, -50));
	Kelvo_SortedRender::Start();
	m_xInstance.Render(0x2);
	ASSERT_EQ(Kelvo_SortedRender::GetQueueSize(), 1);
	EXPECT_EQ(static_cast<Kelvo_SortedRenderItem_Shape*>(Kelvo_SortedRender::GetQueued(0))->m_uCamVisFlags, 0x2u);
}

TEST_F(Kelvo_Shape_InstanceTest, WhatIsNeverDrawn)
{
	// Not placed; objects switched off; the hidden shape flag; a shape without bounds (when it must be
	// tested).
	EXPECT_EQ(QueuedMask(), 0u);
	Place(Kelvo_Vector_3(0, 0, 10));
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_OBJECTS] = false;
	EXPECT_EQ(QueuedMask(), 0u);
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_OBJECTS] = true;
	m_xInstance.m_pxTheShape->m_uFlags = Kelvo_Shape::kuFlagHidden;
	EXPECT_EQ(QueuedMask(), 0u);
	m_xInstance.m_pxTheShape->m_uFlags = 0;
	EXPECT_NE(QueuedMask(), 0u);
	m_xInstance.SetShape(kuBare);
	Place(Kelvo_Vector_3(0, 0, 10));
	EXPECT_EQ(QueuedMask(), 0u);
	EXPECT_TRUE(m_xInstance.m_pxTheShape->m_bReportedNoBounds);
}

TEST_F(Kelvo_Shape_InstanceTest, TheWorldBoxAndTheAmbientWord)
{
	// A quarter turn about y: the box's x extent (3) becomes z.
	m_xInstance.SetNewPosAndOri(Kelvo_Vector_3(10, 20, 30), Kelvo_Matrix_3x3(0, 0, 1, 0, 1, 0, -1, 0, 0));
	const Kelvo_Bounding_Box& b = m_xInstance.m_xRotatedDisplacedBB;
	// (The mesh's flat z is widened by 0.001 when it is read.)
	EXPECT_NEAR(b.MinX, 10.0f, 0.002f);
	EXPECT_NEAR(b.MaxX, 10.0f, 0.002f);
	EXPECT_NEAR(b.MinY, 16.0f, 1e-5f);
	EXPECT_NEAR(b.MaxZ, 33.0f, 1e-5f);
	EXPECT_NEAR(b.MinZ, 27.0f, 1e-5f);

	Kelvo_Lighting_System::SetEntityAmbient(1.0f, 0.5f, 0.0f);
	m_xInstance.Platform_SetAmbientRGB(1, 2, 3, 4);
	EXPECT_EQ(m_xInstance.m_uAmbientARGB, 0x04010203u);
	const struct
	{
		u32 m_uFlags;
		f32 m_fAlpha;
		u32 m_uWord;
	} axCases[] = {
		{Kelvo_Shape_Instance::kuFlagEntityAmbient, 1.0f, 0xFFFF8000},
		{Kelvo_Shape_Instance::kuFlagEntityAmbient | Kelvo_Shape_Instance::kuFlagMidGreyAmbient, 0.5f, 0x80808080},
		{0, 0.0f, 0x00010203},
		{0, 0.2f, 0x33010203},
	};
	for (const auto& rxCase : axCases)
	{
		m_xInstance.m_uFlags = rxCase.m_uFlags;
		m_xInstance.m_fAlpha = rxCase.m_fAlpha;
		EXPECT_EQ(m_xInstance.GetAmbientColourWord(), rxCase.m_uWord) << std::hex << rxCase.m_uFlags;
	}
	Kelvo_Lighting_System::SetEntityAmbient(0.0f, 0.0f, 0.0f);
}
// The models the hierarchy system hands to the game's draw: the mask, the render flags, the colour and
// the place at the time.
struct Drawn
{
	u32 m_uMask, m_uFlags;
	Kelvo_RGBA m_xColour;
	Kelvo_Vector_3 m_xPlace;
};
std::vector<Drawn> s_axDrawn;
void RecordDraw(Kelvo_Animation* pxAnimation, u32 uMask, u32 uFlags, const Kelvo_Vector_3& xCentre, f32)
{
	s_axDrawn.push_back({uMask, uFlags, pxAnimation->m_xRGBA, xCentre});
}

TEST_F(Kelvo_Shape_InstanceTest, AnAnimatedInstanceTintsFlagsFreezesAndMovesItsAnimation)
{
	const Kelvo_Hierarchy_System::RenderFunction pfnSaved = Kelvo_Hierarchy_System::s_pfnHierarchyRenderFunction;
	Kelvo_Hierarchy_System::s_pfnHierarchyRenderFunction = RecordDraw;
	Test_AnimationRig xRig;
	xRig.Load({Test_AnimationRig::Clip("turn", {{{0, 0}, {1, 90}}})});
	Kelvo_Shape_Instance xAnimated;
	xAnimated.SetSkinAndAnimID(Kelvo_GetHashID(Test_AnimationRig::kszSkin), 0, 0, 0.0f);
	ASSERT_NE(xAnimated.m_pxAnimation, nullptr);
	Kelvo_Animation& rxAnimation = *xAnimated.m_pxAnimation;
	Kelvo_AnimationController_Animation* pxTurn = rxAnimation.CreateControllerAnimation(
		77, KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE, 1, Kelvo_GetHashID("turn"), new Kelvo_AnimationBlend, nullptr);
	ASSERT_NE(pxTurn, nullptr);
	pxTurn->ChangeState(Kelvo_AnimationController_Animation::PLAYING);
	pxTurn->SetDuration(1.0f);
	Kelvo_Matrix_3x3 xOri;
	xOri.Identity();
	xAnimated.SetNewPosAndOri(Kelvo_Vector_3(1, 2, 3), xOri);
	xAnimated.m_fAlpha = 0.75f;
	xAnimated.m_fAnimTimestep = 0.25f;
	Kelvo_Lighting_System::SetEntityAmbient(1.0f, 0.5f, 0.0f);
	xAnimated.Platform_SetAmbientRGB(0, 0, 255, 255);

	typedef Kelvo_Shape_Instance I;
	const struct
	{
		u32 m_uFlags;
		u32 m_uRenderFlags;
		f32 m_afTint[3];
	} axCases[] = {
		{I::kuFlagTinted | I::kuFlagEntityAmbient, I::kuAnimTinted, {1.0f, 128.0f / 255.0f, 0.0f}},
		{I::kuFlagTinted, I::kuAnimTinted, {0.0f, 0.0f, 1.0f}},
		{I::kuFlagMidGreyAmbient, I::kuAnimTinted, {0.5f, 0.5f, 0.5f}},
		{I::kuFlagEntityAmbient, 0, {1.0f, 1.0f, 1.0f}}, // not tinted: the colour stays
		{I::kuFlagNoShadow | I::kuFlagSkipModuleTest, I::kuAnimNoShadow | I::kuAnimNoModuleTest, {1, 1, 1}},
		{I::kuFlagNoAttachmentFlag | I::kuFlagSkipFrustumTest, I::kuAnimNotForAttachments | I::kuAnimNoFrustumTest, {1, 1, 1}},
	};
	for (const auto& rxCase : axCases)
	{
		rxAnimation.SetRGB(1.0f, 1.0f, 1.0f, false);
		xAnimated.m_uFlags = rxCase.m_uFlags;
		s_axDrawn.clear();
		xAnimated.Render(0);
		ASSERT_EQ(s_axDrawn.size(), 1u) << std::hex << rxCase.m_uFlags;
		EXPECT_EQ(s_axDrawn[0].m_uFlags, rxCase.m_uRenderFlags) << std::hex << rxCase.m_uFlags;
		EXPECT_EQ(s_axDrawn[0].m_uMask, 0x3u) << "both cameras";
		EXPECT_EQ(s_axDrawn[0].m_xColour.m_fR, rxCase.m_afTint[0]) << std::hex << rxCase.m_uFlags;
		EXPECT_EQ(s_axDrawn[0].m_xColour.m_fG, rxCase.m_afTint[1]) << std::hex << rxCase.m_uFlags;
		EXPECT_EQ(s_axDrawn[0].m_xColour.m_fB, rxCase.m_afTint[2]) << std::hex << rxCase.m_uFlags;
		EXPECT_EQ(s_axDrawn[0].m_xColour.m_fA, 0.75f);
	}

	// Each update advances the clip by the instance's step; while a picture is taken it stands still,
	// and the step is the instance's again afterwards.
	xAnimated.m_uFlags = 0;
	pxTurn->SetParametricTimer(0.0f);
	++Kelvo_Timers::s_uFrameNumber;
	xAnimated.Render(0);
	EXPECT_FLOAT_EQ(pxTurn->m_fParametricTimer, 0.25f);
	for (bool* pbShot : {&Kelvo_ScreenShot_System::s_bTakeScreenShot, &Kelvo_ScreenShot_System::s_bTakingHiResScreenshot,
						 &Kelvo_ScreenShot_System::s_bWaitingForHiResShotInput})
	{
		*pbShot = true;
		++Kelvo_Timers::s_uFrameNumber;
		xAnimated.Render(0);
		*pbShot = false;
		EXPECT_FLOAT_EQ(pxTurn->m_fParametricTimer, 0.25f);
		EXPECT_EQ(xAnimated.m_fAnimTimestep, 0.25f);
	}

	// Root movement (0x200): drawn at the instance's place moved by the offset in its frame, the
	// instance staying where it is; without the flag, at its own place. (The skin's box was refreshed in
	// this frame already, which would take the offset set here.) The moved place lies outside the
	// cameras' view: the frustum test is skipped.
	Kelvo_Hierarchy_Tween& rxStore = rxAnimation.m_xRootControllerGroup.m_xTweenStore;
	xAnimated.SetNewPosAndOri(Kelvo_Vector_3(1, 2, 3), Kelvo_Matrix_3x3(0, 0, 1, 0, 1, 0, -1, 0, 0));
	for (const bool bRootMovement : {false, true})
	{
		xAnimated.m_uFlags = (bRootMovement ? I::kuFlagRootMovement : 0u) | I::kuFlagSkipFrustumTest;
		pxTurn->Deactivate();
		rxStore.m_uFlags |= Kelvo_Hierarchy_Tween::kuHasMovementOffset;
		rxStore.m_xMovementOffsetPosition = Kelvo_Vector_3(2, 0, 0);
		rxAnimation.m_uFrameOfLastBoundingBoxUpdate = Kelvo_Timers::s_uFrameNumber;
		s_axDrawn.clear();
		xAnimated.Render(0);
		ASSERT_EQ(s_axDrawn.size(), 1u);
		const Kelvo_Vector_3 xExpected = bRootMovement ? Kelvo_Vector_3(1, 2, 1) : Kelvo_Vector_3(1, 2, 3);
		EXPECT_TRUE(Test_Near(s_axDrawn[0].m_xPlace, xExpected)) << bRootMovement;
		EXPECT_EQ(xAnimated.m_xPos, Kelvo_Vector_3(1, 2, 3));
	}
	Kelvo_Hierarchy_System::s_pfnHierarchyRenderFunction = pfnSaved;
	Kelvo_Lighting_System::SetEntityAmbient(0.0f, 0.0f, 0.0f);
}
// Taking an animation destroys the one owned before (which leaves the model it hung on); the same one
// again changes nothing; a bound shape stays and is what Render draws.
TEST_F(Kelvo_Shape_InstanceTest, AnAnimationTakenReplacesTheOneOwned)
{
	Kelvo_Animation xCarrier(0u);
	auto* pxFirst = new Kelvo_Animation(0u);
	auto* pxCarry = new Kelvo_AnimationAttachment_Animation(pxFirst, false);
	pxCarry->m_uDeleteWhenUnlinked = true;
	xCarrier.AddAttachment(pxCarry);
	pxFirst->m_pxParent = &xCarrier;
	m_xInstance.SetAnimationPointer(pxFirst);
	m_xInstance.SetAnimationPointer(pxFirst);
	EXPECT_EQ(m_xInstance.m_pxAnimation, pxFirst);
	auto* pxSecond = new Kelvo_Animation(0u);
	m_xInstance.SetAnimationPointer(pxSecond);
	EXPECT_EQ(m_xInstance.m_pxAnimation, pxSecond);
	EXPECT_FALSE(xCarrier.UnlinkAnimation(pxFirst)) << "the first left its carrier when it was destroyed";
	EXPECT_TRUE(m_xInstance.IsShape());
	Place(Kelvo_Vector_3(0, 0, 10));
	EXPECT_EQ(QueuedMask(), 0x3u) << "the shape is drawn";
	m_xInstance.SetShape(kuShapeInstanceShape);
	EXPECT_EQ(m_xInstance.m_pxAnimation, nullptr) << "binding a shape, even the same one, destroys the animation";
}
} // namespace
