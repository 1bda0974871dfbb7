// The hierarchy system's render of an animated model: culling per camera, the bone update and the
// render flags, the module test, the queue, the draws and their counts, and the final pose turned into
// the bone workspace in both of its spaces.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_SortedRender.h"
#include "Tests/Support/Test_AnimationRig.h"
#include "Tests/Support/Test_Cameras.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_WorldChunks.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
typedef Kelvo_Hierarchy_System HS;
// The guid at the top of the parent chain. A camera told to ignore it must skip models that hang
// anywhere below that entity.
constexpr u32 kuRootEntity = 77;
constexpr f32 kfAway = 3.1415927f; // a heading looking away from the model

// What one call of the render function was given, leaving out the centre and radius. In the mask,
// bit c stands for camera c, so 0b10 is camera 1 alone.
struct Draw
{
	Kelvo_Animation* m_pxAnimation;
	u32 m_uMask;
	u32 m_uFlags;
};
// At file scope because a plain function pointer cannot carry a capture. It is cleared before each
// measured render, so its size is that render's number of draws.
std::vector<Draw> s_axDraws;
// Installed for both the smooth skin and the rigid hierarchy, so a draw is recorded whichever of
// the two is picked.
void RecordDraw(Kelvo_Animation* pxAnimation, u32 uMask, u32 uFlags, const Kelvo_Vector_3&, f32)
{
	s_axDraws.push_back({pxAnimation, uMask, uFlags});
}

Kelvo_Matrix_3x3 AboutZ(f32 fDegrees)
{
	const f32 c = std::cos(fDegrees * 3.14159265f / 180.0f), s = std::sin(fDegrees * 3.14159265f / 180.0f);
	return Kelvo_Matrix_3x3(c, -s, 0, s, c, 0, 0, 0, 1);
}

// A quaternion holds half the angle, hence 360 in the divisor: 90 degrees gives (0, 0, 0.7071,
// 0.7071).
Kelvo_Quat AboutZQuat(f32 fDegrees)
{
	const f32 fHalf = fDegrees * 3.14159265f / 360.0f;
	return Kelvo_Quat(0.0f, 0.0f, std::sin(fHalf), std::cos(fHalf));
}

// The render system, cameras, timers and switches are all static, so whatever a test changes would
// carry over into the next one. The constructor puts them into a known state with two cameras, and
// the destructor resets them.
class Kelvo_Hierarchy_SystemTest : public ::testing::Test
{
protected:
	Kelvo_Hierarchy_SystemTest()
	{
		// The first track holds a single key with no turn; the second goes from 0 degrees at time
		// 0 to 90 at time 1.
		m_xRig.Load({Test_AnimationRig::Clip("turn", {{{0, 0}}, {{0, 0}, {1, 90}}})});
		m_uSavedFrame = Kelvo_Timers::s_uFrameNumber;
		// A known starting frame. Bone updates are stamped with the frame number, so the tests
		// step it for each case to tell a new update from an earlier one.
		Kelvo_Timers::s_uFrameNumber = 9000;
		m_bObjectsWere = Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_OBJECTS];
		Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_OBJECTS] = true;
		// Both pointers are set, so no real drawing code runs under these tests.
		HS::s_pfnSkinRenderFunction = HS::s_pfnHierarchyRenderFunction = RecordDraw;
		s_axDraws.clear();
		Kelvo_Camera::SetNumberOfCameras(2);
		PlaceCameras(0.0f, 0.0f);
	}
	~Kelvo_Hierarchy_SystemTest() override
	{
		HS::s_pfnSkinRenderFunction = HS::s_pfnHierarchyRenderFunction = nullptr;
		HS::s_bNoCulling = HS::s_bJustRenderForCurCam = false;
		// The models and their bone stores are locals of the test body and are gone by now, so the
		// statics must not go on pointing at them.
		HS::s_pxSkin = nullptr;
		HS::s_pxTweenStorage = nullptr;
		HS::s_bBonesInWorldspace = false;
		// Covers a test that stops between Start and End, which would otherwise leave later
		// renders queueing instead of drawing.
		Kelvo_SortedRender::m_bActive = false;
		Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_OBJECTS] = m_bObjectsWere;
		Kelvo_Camera::SetNumberOfCameras(1);
		Kelvo_Camera::SetCameraIndex(0);
		Kelvo_Camera::SetToDefaults();
		Kelvo_Timers::s_uFrameNumber = m_uSavedFrame;
	}
	// Both cameras at the origin, camera c ignoring entity 1000 + c.
	static void PlaceCameras(f32 fHeading0, f32 fHeading1)
	{
		// The ignored guids 1000 and 1001 match no model here, so neither camera ignores anything
		// until a test says so.
		Test_PlaceCamera(1, Kelvo_Vector_3(0, 0, 0), fHeading1, 1001);
		Test_PlaceCamera(0, Kelvo_Vector_3(0, 0, 0), fHeading0, 1000);
	}
	// The rig playing "turn" (bone 1 turning 90 degrees about Y over a second), advanced half way.
	static void PlayHalfWay(Kelvo_Animation& rxAnim)
	{
		Kelvo_AnimationController_Animation* pxTurn = rxAnim.CreateControllerAnimation(
			1, KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE, 1, Kelvo_GetHashID("turn"), new Kelvo_AnimationBlend, nullptr);
		ASSERT_NE(pxTurn, nullptr);
		pxTurn->ChangeState(Kelvo_AnimationController_Animation::PLAYING);
		// Half a second of the one-second clip puts bone 1 at 45 degrees. This only moves the
		// clock; the bones themselves are made in the render.
		rxAnim.UpdateTimers(0.5f, false);
	}

	Test_AnimationRig m_xRig;
	u32 m_uSavedFrame;
	bool m_bObjectsWere;
	const Kelvo_Matrix_3x3 m_xIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1};
};

TEST_F(Kelvo_Hierarchy_SystemTest, CamerasCullFromTheLastToTheFirstUnderTheFlags)
{
	// The model hangs two models below the entity's root model, 5 ahead of both cameras.
	Kelvo_Animation xRoot(Test_AnimationRig::kszSkin), xMid(Test_AnimationRig::kszSkin), xModel(Test_AnimationRig::kszSkin);
	xRoot.ParentEntityGuid = kuRootEntity;
	// The model's own guid differs from the root's, so the case that ignores the root entity
	// passes only if the whole chain is climbed, not just one parent.
	xMid.ParentEntityGuid = xModel.ParentEntityGuid = 5;
	xMid.m_pxParent = &xRoot;
	xModel.m_pxParent = &xMid;
	EXPECT_EQ(xModel.GetRootParentEntityGUID(), kuRootEntity);
	const Kelvo_Vector_3 xAhead(0, 0, 5);
	constexpr u32 kuNoFrustum = Kelvo_Animation::kuRenderFlagNoFrustumTest;
	// Each row changes as little as it can from the first, where both cameras see the model. Bones
	// are made when some camera sees it or when a flag asks for them; a draw needs a camera and no
	// bones-only flag.
	const struct
	{
		const char* m_szCase;
		f32 m_fHeading0, m_fHeading1;
		bool m_bActive1;
		u32 m_uIgnore1;
		// No culling drops the view test but not the active test, so an inactive camera stays out
		// of the mask. Just-current limits the cull to one camera, which then has to see the model
		// itself.
		bool m_bNoCulling, m_bJustCurrent;
		u32 m_uCurrent; // the current camera before the render
		u32 m_uFlags;
		u32 m_uDrawnMask;  // 0: nothing drawn
		bool m_bBonesMade; // bones updated and the pose marked made
	} axCases[] = {
		{"both see", 0, 0, true, 1001, false, false, 1, 0, 0b11, true},
		{"camera 1 only", kfAway, 0, true, 1001, false, false, 0, 0, 0b10, true},
		{"camera 1 inactive", 0, 0, false, 1001, false, false, 0, 0, 0b01, true},
		{"camera 1 looks through the root entity", 0, 0, true, kuRootEntity, false, false, 0, 0, 0b01, true},
		{"no camera sees", kfAway, kfAway, true, 1001, false, false, 0, 0, 0, false},
		{"no culling", kfAway, kfAway, true, 1001, true, false, 0, 0, 0b11, true},
		{"no culling, camera 1 inactive", kfAway, kfAway, false, 1001, true, false, 0, 0, 0b01, true},
		{"no frustum test", kfAway, kfAway, true, 1001, false, false, 0, kuNoFrustum, 0b11, true},
		{"unseen, bones asked for", kfAway, kfAway, true, 1001, false, false, 0, HS::kuRenderFlagUpdateBonesUnseen, 0, true},
		{"bones only", 0, 0, true, 1001, false, false, 0, HS::kuRenderFlagBonesOnly, 0, true},
		{"current camera 1 only", 0, 0, true, 1001, false, true, 1, 0, 0b10, true},
		{"current camera 0, turned away", kfAway, 0, true, 1001, false, true, 0, 0, 0, false},
	};
	for (const auto& rxCase : axCases)
	{
		// A new frame for each case, so that the frame check below cannot pass on the stamp of the
		// case before.
		++Kelvo_Timers::s_uFrameNumber;
		PlaceCameras(rxCase.m_fHeading0, rxCase.m_fHeading1);
		// Has to follow PlaceCameras, which sets camera 1's ignored entity back to 1001.
		Kelvo_Camera::s_axCameraStorage[1].m_bIsActive = rxCase.m_bActive1;
		Kelvo_Camera::s_axCameraStorage[1].EntityToIgnore = rxCase.m_uIgnore1;
		Kelvo_Camera::SetCameraIndex(rxCase.m_uCurrent);
		HS::s_bNoCulling = rxCase.m_bNoCulling;
		HS::s_bJustRenderForCurCam = rxCase.m_bJustCurrent;
		s_axDraws.clear();
		Kelvo_Hierarchy_Tween& rxStore = *xModel.GetTweenStore();
		// Cleared so that finding it set afterwards proves this render made the pose.
		rxStore.SetFlag(Kelvo_Hierarchy_Tween::kuPositionDataValid, false);
		// The counter runs on across cases, so only its difference means anything.
		const u32 uHierarchies = Kelvo_Render::s_uNumHierarchiesRendered;
		PlayHalfWay(xModel);

		xModel.Render(xAhead, m_xIdentity, rxCase.m_uFlags);

		// Two cameras that see the model share one draw with both bits in the mask, and it counts
		// once.
		if (rxCase.m_uDrawnMask)
		{
			ASSERT_EQ(s_axDraws.size(), 1u) << rxCase.m_szCase;
			EXPECT_EQ(s_axDraws[0].m_pxAnimation, &xModel);
			EXPECT_EQ(s_axDraws[0].m_uMask, rxCase.m_uDrawnMask) << rxCase.m_szCase;
			// The global switch reaches the render function as two extra flags, so drawing code
			// further down skips the same tests without reading the switch.
			const u32 uAdded = rxCase.m_bNoCulling ? kuNoFrustum | HS::kuRenderFlagNoModuleTest : 0u;
			EXPECT_EQ(s_axDraws[0].m_uFlags, rxCase.m_uFlags | uAdded) << rxCase.m_szCase;
			EXPECT_EQ(Kelvo_Render::s_uNumHierarchiesRendered, uHierarchies + 1) << rxCase.m_szCase;
		}
		else
		{
			EXPECT_TRUE(s_axDraws.empty()) << rxCase.m_szCase;
			EXPECT_EQ(Kelvo_Render::s_uNumHierarchiesRendered, uHierarchies) << rxCase.m_szCase;
		}
		// The cull makes each camera current in turn, from the last to the first, so it ends on
		// camera 0 even when it started on 1. With just-current set, the camera is left as it was.
		EXPECT_EQ(Kelvo_Camera::s_uCameraIndex, rxCase.m_bJustCurrent ? rxCase.m_uCurrent : 0u) << rxCase.m_szCase;
		EXPECT_EQ(rxStore.HasFlag(Kelvo_Hierarchy_Tween::kuPositionDataValid), rxCase.m_bBonesMade) << rxCase.m_szCase;
		EXPECT_EQ(xModel.m_uFrameOfLastBoneUpdate == Kelvo_Timers::s_uFrameNumber, rxCase.m_bBonesMade)
			<< rxCase.m_szCase;
		if (rxCase.m_bBonesMade) // bone 1 at 45 degrees about Y, half way through the clip
		{
			// For a turn about Y the quaternion holds sin and cos of the half angle in y and w, so
			// twice the atan2 gives the angle back: 45 degrees is 0.7853982.
			EXPECT_NEAR(2.0f * std::atan2(rxStore.m_pxPosition[1].Quat.y, rxStore.m_pxPosition[1].Quat.w), 0.7853982f, 1e-4f)
				<< rxCase.m_szCase;
		}
		// The next case creates its own controller; without this the old one, already half way,
		// would still be in the blend.
		xModel.DestroyAllControllers();
	}
	// The links were set by hand, so they are taken off before the three models leave scope.
	xModel.m_pxParent = xMid.m_pxParent = nullptr;
}

TEST_F(Kelvo_Hierarchy_SystemTest, AModelWithoutASkinIsNeitherCulledNorDrawn)
{
	// A skin hash of zero finds no skin, which the assertion below confirms.
	Kelvo_Animation xModel(0u);
	ASSERT_EQ(xModel.GetSkin(), nullptr);
	// Culling leaves camera 0 current, so starting from 1 makes any cull visible afterwards.
	Kelvo_Camera::SetCameraIndex(1);
	// The flag that makes bones for an unseen model is passed on purpose: even then, a model
	// without a skin gets no pose.
	HS::RenderAnimation(&xModel, Kelvo_Vector_3(0, 0, 5), m_xIdentity, HS::kuRenderFlagUpdateBonesUnseen);
	EXPECT_TRUE(s_axDraws.empty());
	EXPECT_EQ(Kelvo_Camera::s_uCameraIndex, 1u) << "no camera was made current";
	EXPECT_FALSE(xModel.GetTweenStore()->HasFlag(Kelvo_Hierarchy_Tween::kuPositionDataValid));
}

TEST_F(Kelvo_Hierarchy_SystemTest, RenderDrawsOnlyWithObjectsOnAPoseAndNoQueue)
{
	Kelvo_Animation xModel(Test_AnimationRig::kszSkin);
	Kelvo_Hierarchy_Tween& rxStore = *xModel.GetTweenStore();
	// The pose is written by hand, with no controllers, because HS::Render is called directly and
	// takes the store as it finds it.
	rxStore.SetNumberOfBones(Test_AnimationRig::kiBones);
	for (s32 b = 0; b < Test_AnimationRig::kiBones; ++b)
		rxStore.m_pxPosition[b] = {Kelvo_Vector_3(f32(b), 0, 0), Kelvo_Quat(0, 0, 0, 1)};
	// Marked as world space, the records are copied as they stand, so bone 1 should arrive in the
	// workspace at (1, 0, 0).
	rxStore.SetFlag(Kelvo_Hierarchy_Tween::kuPositionDataInWorldspace, true);
	const Kelvo_Vector_3 xAt(0, 0, 5), xCentre(0, 0, 4);
	// A place no bone of the pose has. The lambda writes it into the workspace before each render,
	// so still finding it means the workspace was not filled.
	const Kelvo_Vector_3 xMark(-7, -7, -7);
	const auto Render = [&](bool bSetStatics) {
		HS::s_axBonePos[1] = xMark;
		HS::Render(&xModel, xAt, m_xIdentity, 0b01, 0x40, xCentre, 2.0f, bSetStatics);
	};

	// "Render.Enable.Objects" off: nothing at all, the statics not set.
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_OBJECTS] = false;
	// Null beforehand, so that it would show if Render set the statics before looking at the
	// switch.
	HS::s_pxSkin = nullptr;
	Render(true);
	EXPECT_TRUE(s_axDraws.empty());
	EXPECT_EQ(HS::s_pxSkin, nullptr);
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_OBJECTS] = true;

	// Queued while the sorted render collects: the statics set, the workspace untouched.
	Kelvo_SortedRender::Start();
	Render(true);
	EXPECT_EQ(Kelvo_SortedRender::GetQueueSize(), 1);
	EXPECT_TRUE(s_axDraws.empty());
	EXPECT_EQ(HS::s_pxSkin, xModel.GetSkin());
	EXPECT_EQ(HS::s_pxTweenStorage, &rxStore);
	// The static holds the caller's address, not a copy, so the vector has to live as long as the
	// statics are read.
	EXPECT_EQ(HS::s_pxPos, &xAt);
	EXPECT_EQ(HS::s_axBonePos[1], xMark);
	// The queue draws it with its own copies made current: the world bones, the draw and its count.
	const u32 uHierarchies = Kelvo_Render::s_uNumHierarchiesRendered;
	Kelvo_SortedRender::End();
	ASSERT_EQ(s_axDraws.size(), 1u);
	EXPECT_EQ(s_axDraws[0].m_uMask, 0b01u);
	EXPECT_EQ(s_axDraws[0].m_uFlags, 0x40u);
	EXPECT_EQ(Kelvo_Render::s_uNumHierarchiesRendered, uHierarchies + 1);
	EXPECT_TRUE(HS::s_bBonesInWorldspace);

	// Drawn now: the workspace filled from the pose; a smooth skin counted as one.
	s_axDraws.clear();
	// Reset so that this render has to make the skin current again by itself.
	HS::s_pxSkin = nullptr;
	Kelvo_Hierarchy_Skin& rxSkin = *xModel.GetSkin();
	rxSkin.NumberOfVertices = 3;
	const u32 uSkins = Kelvo_Render::s_uNumSmoothSkinsRendered;
	Render(true);
	// Put back before the assertion that follows, which may end the test, so the changed count
	// never stays on the skin.
	rxSkin.NumberOfVertices = 0;
	ASSERT_EQ(s_axDraws.size(), 1u);
	EXPECT_EQ(Kelvo_Render::s_uNumSmoothSkinsRendered, uSkins + 1);
	EXPECT_EQ(HS::s_axBonePos[1], Kelvo_Vector_3(1, 0, 0));

	// Without a pose (no bone array, or no current store): nothing drawn, nothing counted.
	s_axDraws.clear();
	// The store itself remains and becomes current, but its bone array is gone. The second render
	// passes false, so the null store set just before it stays in place.
	rxStore.DeleteTweenStore();
	Render(true);
	HS::s_pxTweenStorage = nullptr;
	Render(false);
	EXPECT_TRUE(s_axDraws.empty());
	// Still just the one from the queue: the smooth skin's draw went to its own counter, and the
	// two renders without a pose added nothing.
	EXPECT_EQ(Kelvo_Render::s_uNumHierarchiesRendered, uHierarchies + 1);
}

TEST_F(Kelvo_Hierarchy_SystemTest, WorldBonesFromThePoseInBothSpacesAndTheirReads)
{
	// The chain 0 -> 1 -> 3 of the rig: bone 0 at (0, 1, 0) turned 90 degrees about Z, bone 1 a step
	// (1, 0, 0) from it turned 90 about Y, bone 3 a step (0, 0, 1) from bone 1.
	Kelvo_Animation xModel(Test_AnimationRig::kszSkin);
	Kelvo_Hierarchy_Tween& rxStore = *xModel.GetTweenStore();
	rxStore.SetNumberOfBones(Test_AnimationRig::kiBones);
	// Sine and cosine of 45 degrees, the half angle of a quarter turn.
	const f32 h = std::sqrt(0.5f);
	rxStore.m_pxPosition[0] = {Kelvo_Vector_3(0, 1, 0), AboutZQuat(90.0f)};
	rxStore.m_pxPosition[1] = {Kelvo_Vector_3(1, 0, 0), Kelvo_Quat(0, h, 0, h)};
	rxStore.m_pxPosition[2] = {Kelvo_Vector_3(0, 0, 0), Kelvo_Quat(0, 0, 0, 1)};
	rxStore.m_pxPosition[3] = {Kelvo_Vector_3(0, 0, 1), Kelvo_Quat(0, 0, 0, 1)};
	rxStore.m_pxPosition[4] = {Kelvo_Vector_3(0, 0, 0), Kelvo_Quat(0, 0, 0, 1)};
	const Kelvo_Vector_3 xAt(10, 0, 0);
	const Kelvo_Matrix_3x3 xOri = AboutZ(-90.0f);
	HS::s_pxSkin = nullptr;
	EXPECT_FALSE(HS::BonesToWorldspaceFromTweenStorage()) << "no current skin";
	// The conversion takes no arguments and reads these four statics, so each is set by hand here
	// in place of a render with bSetStatics.
	HS::s_pxSkin = xModel.GetSkin();
	HS::s_pxTweenStorage = &rxStore;
	HS::s_pxPos = &xAt;
	HS::s_pxOri = &xOri;

	// Model space, composed by hand: bone 1 at (0, 2, 0), bone 3 at (0, 3, 0), whose x axis points
	// along -z. Placed by the render orientation (-90 about Z) and position: bone 3 at (13, 0, 0).
	ASSERT_TRUE(HS::BonesToWorldspaceFromTweenStorage());
	EXPECT_FALSE(HS::s_bBonesInWorldspace);
	// Bone 0's turn takes the step (1, 0, 0) to (0, 1, 0), giving (0, 2, 0). Bone 3's step (0, 0,
	// 1) goes to x by bone 1's turn and then to y by bone 0's, giving (0, 3, 0).
	EXPECT_TRUE(Test_Near(HS::s_axBonePos[1], Kelvo_Vector_3(0, 2, 0)));
	EXPECT_TRUE(Test_Near(HS::s_axBonePos[3], Kelvo_Vector_3(0, 3, 0)));
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(1, 0, 0) * HS::s_axBoneOri[3], Kelvo_Vector_3(0, 0, -1)));
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(0, 1, 0) * HS::s_axBoneOri[0], Kelvo_Vector_3(-1, 0, 0)));
	EXPECT_TRUE(Test_Near(HS::GetWorldspaceBonePos(3), Kelvo_Vector_3(13, 0, 0)));
	// The workspace stays in model space, and the read places it: (0, 1, 0) turned by -90 degrees
	// is (1, 0, 0), plus the position (10, 0, 0).
	EXPECT_TRUE(Test_Near(HS::GetWorldspaceBonePos(0), Kelvo_Vector_3(11, 0, 0)));
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(1, 0, 0) * HS::GetWorldspaceBoneOri(3), Kelvo_Vector_3(0, 0, -1)));
	// Bone 0's 90 degrees and the render's -90 cancel, so the y axis comes back as it was.
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(0, 1, 0) * HS::GetWorldspaceBoneOri(0), Kelvo_Vector_3(0, 1, 0)));
	// The animation's own bone read agrees.
	rxStore.SetFlag(Kelvo_Hierarchy_Tween::kuPositionDataValid, true);
	Kelvo_Vector_3 xRead;
	ASSERT_TRUE(xModel.GetBoneLocation(3, &xRead, nullptr, false));
	EXPECT_TRUE(Test_Near(xRead, HS::s_axBonePos[3]));

	// World space: the records as they stand, read back unchanged.
	rxStore.SetFlag(Kelvo_Hierarchy_Tween::kuPositionDataInWorldspace, true);
	ASSERT_TRUE(HS::BonesToWorldspaceFromTweenStorage());
	EXPECT_TRUE(HS::s_bBonesInWorldspace);
	EXPECT_EQ(HS::GetWorldspaceBonePos(3), Kelvo_Vector_3(0, 0, 1));
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(1, 0, 0) * HS::GetWorldspaceBoneOri(0), Kelvo_Vector_3(0, 1, 0)));
}
TEST_F(Kelvo_Hierarchy_SystemTest, ACameraNotDrawingTheModelsModuleDoesNotSeeItUnlessTheTestIsSkipped)
{
	// Room A holds the model, in front of both cameras; only camera 1 draws room A.
	Test_Disc xDisc;
	Test_WorldChunks::ResetLevel();
	Tool_ChunkWriter xFile;
	Test_WorldChunks::Write(xFile, Test_WorldChunks::Rooms(), std::vector<std::vector<u32>>(Test_WorldChunks::Rooms().size()));
	ASSERT_TRUE(xDisc.LoadChunkFile("envs/world.wii", xFile.Data())) << xDisc.LoadLog();
	Kelvo_Module_Handler& rxModules = Kelvo_Module_System::s_xHandler;
	// Each entry is a mask of the cameras that draw the module: bit 1 on module 0 lets camera 1
	// alone see room A, and the other modules are drawn by none.
	for (s32 i = 0; i < rxModules.NumberOfModules; ++i)
		rxModules.RenderList[i] = i == 0 ? 0b10 : 0;
	Kelvo_Animation xModel(Test_AnimationRig::kszSkin);
	const struct
	{
		u32 m_uFlags;
		bool m_bNoCulling;
		// The plain render keeps camera 1 alone. The flag skips the module test for this call, and
		// the global switch has the same effect, so both cameras return to the mask.
		u32 m_uDrawnMask;
	} axCases[] = {{0, false, 0b10}, {HS::kuRenderFlagNoModuleTest, false, 0b11}, {0, true, 0b11}};
	for (const auto& rxCase : axCases)
	{
		++Kelvo_Timers::s_uFrameNumber;
		HS::s_bNoCulling = rxCase.m_bNoCulling;
		s_axDraws.clear();
		xModel.Render(Kelvo_Vector_3(3, -1, 6), m_xIdentity, rxCase.m_uFlags);
		ASSERT_EQ(s_axDraws.size(), 1u) << rxCase.m_uFlags << rxCase.m_bNoCulling;
		EXPECT_EQ(s_axDraws[0].m_uMask, rxCase.m_uDrawnMask) << rxCase.m_uFlags << rxCase.m_bNoCulling;
	}
	// The modules are static and would otherwise stay loaded for the tests that follow.
	Test_WorldChunks::ResetLevel();
}
} // namespace
