// The animation controller's samples on the 5-bone rig: bones relative to their parents (mirroring,
// the rest pose without a clip, keyless bones, the first key at played fraction 0, retargeting and
// shared deltas), the writes of the bone and root passes, the box, and the flags of the last update.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Anim.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tests/Support/Test_AnimationRig.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
typedef Kelvo_AnimationController_Animation Controller;
typedef Kelvo_Hierarchy_Bone_RestFrame Frame;
constexpr u32 kuActive = KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE;
constexpr u32 kuMirrored = KELVO_ANIMATIONCONTROLLER_FLAG_MIRRORED;

class Kelvo_AnimationController_Animation_SamplingTest : public ::testing::Test
{
protected:
	// The rig with its spine turned 90 degrees at rest.
	Kelvo_AnimationController_Animation_SamplingTest() : m_xRig({0, 90, 0, 0, 0}) {}

	// Each joins the others behind a blend.
	Controller* Make(const char* szClip, u32 uFlags = kuActive)
	{
		return m_xAnim.CreateControllerAnimation(m_uNextHash++, uFlags, 1, Kelvo_GetHashID(szClip), new Kelvo_AnimationBlend,
												 nullptr);
	}
	Frame Sample(const Controller& rxController, u32 uBone, bool bExpected = true)
	{
		Frame xFrame{Kelvo_Vector_3(7, 7, 7), Kelvo_Quat(7, 7, 7, 7)};
		EXPECT_EQ(rxController.CalculateBoneRelativeData(m_xRig.Skin(), uBone, xFrame), bExpected) << uBone;
		return xFrame;
	}

	Test_AnimationRig m_xRig;
	Kelvo_Animation m_xAnim{Kelvo_GetHashID(Test_AnimationRig::kszSkin)};
	u32 m_uNextHash = 1;
};

TEST_F(Kelvo_AnimationController_Animation_SamplingTest, BonesFromTheClipTheRestPoseOrTheMirrorPartner)
{
	// Bone 3 (left arm) turns 30 then 90 degrees; bone 4 (right arm) has no keys.
	m_xRig.Load({Test_AnimationRig::Clip("arms", {{{0, 0}}, {}, {}, {{0, 30}, {1, 90}}, {}})});
	Controller* pxPlain = Make("arms");
	Sample(*pxPlain, 4, false);
	EXPECT_TRUE(Test_Near(Sample(*pxPlain, 3).Quat, Test_AboutY(30))) << "played 0: the first key";
	pxPlain->SetParametricTimer(0.5f);
	EXPECT_TRUE(Test_Near(Sample(*pxPlain, 3).Quat, Test_AboutY(60)));
	// Mirrored, the right arm takes the left's sample reflected; the left finds no keys in its partner.
	Controller* pxMirrored = Make("arms", kuActive | kuMirrored);
	pxMirrored->SetParametricTimer(0.5f);
	const Frame xRight = Sample(*pxMirrored, 4);
	EXPECT_TRUE(Test_Near(xRight.Quat, Test_AboutY(-60)));
	EXPECT_TRUE(Test_Near(xRight.Position, Kelvo_Vector_3(-0.5f, 0, 0)));
	Sample(*pxMirrored, 3, false);
	// Without a clip: the rest pose, the spine's rest turn reflected when mirrored.
	Controller* pxNone = Make("absent");
	EXPECT_TRUE(Test_Near(Sample(*pxNone, 1).Quat, Test_AboutY(90)));
	Controller* pxNoneMirrored = Make("absent", kuActive | kuMirrored);
	EXPECT_TRUE(Test_Near(Sample(*pxNoneMirrored, 1).Quat, Test_AboutY(-90)));
	EXPECT_TRUE(Test_Near(Sample(*pxNoneMirrored, 3).Position, Kelvo_Vector_3(0.5f, 0, 0))) << "the partner's offset reflected";
}

TEST_F(Kelvo_AnimationController_Animation_SamplingTest, AtPlayedZeroTheFirstKeyIsTakenAsStored)
{
	Tool_HierarchyWriter::Anim xClip = Test_AnimationRig::Clip("long", {{{0, 0}, {1, 0}}});
	xClip.m_axTracks[0].m_axKeys[0].m_xQuat = Kelvo_Quat(0, 0, 0, 2);
	m_xRig.Load({xClip});
	Controller* pxController = Make("long");
	EXPECT_EQ(Sample(*pxController, 0).Quat, Kelvo_Quat(0, 0, 0, 2)) << "not normalised by a blend";
	pxController->SetParametricTimer(0.0001f);
	EXPECT_TRUE(Test_Near(Sample(*pxController, 0).Quat, Kelvo_Quat(0, 0, 0, 1), 1e-3f));
}

// Bone lengths retarget positions; shared deltas sample relative to the rest pose, the spine's rest
// turn of 90 degrees about Y carrying the offset (1, 0, 0) to (0, 0, -1).
TEST_F(Kelvo_AnimationController_Animation_SamplingTest, RetargetingAndSharedDeltas)
{
	Tool_HierarchyWriter::Anim xShort = Test_AnimationRig::Clip("short", {{}, {}, {}, {{0, 0}}, {}});
	xShort.m_afBoneLengths = {1, 1, 1, 0.25f, 1};
	Tool_HierarchyWriter::Anim xDelta = Test_AnimationRig::Clip("delta", {{}, {{0, 30}}, {}, {}, {}});
	xDelta.m_axTracks[1].m_axKeys[0].m_xPosition = Kelvo_Vector_3(1, 0, 0);
	xDelta.m_bSharedDeltaPos = true;
	Tool_HierarchyWriter::Anim xBoth = xDelta;
	xBoth.m_xName = "both";
	xBoth.m_bSharedDeltaOrient = true;
	m_xRig.Load({xShort, xDelta, xBoth});
	EXPECT_TRUE(Test_Near(Sample(*Make("short"), 3).Position, Kelvo_Vector_3(1, 0, 0))) << "0.5 of skin over 0.25 of clip";
	const Frame xPos = Sample(*Make("delta"), 1);
	EXPECT_TRUE(Test_Near(xPos.Position, Kelvo_Vector_3(1, -0.5f, 0)));
	EXPECT_TRUE(Test_Near(xPos.Quat, Test_AboutY(30)));
	const Frame xBothFrame = Sample(*Make("both"), 1);
	EXPECT_TRUE(Test_Near(xBothFrame.Position, Kelvo_Vector_3(0, -0.5f, -1)));
	EXPECT_TRUE(Test_Near(xBothFrame.Quat, Test_AboutY(120)));
}

// The dont-tween-root flags write bone 0's halves at full weight; with both set bone 0 is not filled
// from the rest pose first, so a key with a negative w lands negated.
TEST_F(Kelvo_AnimationController_Animation_SamplingTest, RootWeightsAndTheDeltaStartingPoint)
{
	m_xRig.Load({Test_AnimationRig::Clip("back", {{{0, 270}}, {{0, 90}}})});
	struct Case
	{
		u32 m_uFlags;
		Kelvo_Quat m_xRoot;
		Kelvo_Vector_3 m_xRootPos;
	} axCases[] = {
		{KELVO_ANIMATIONCONTROLLER_FLAG_DONT_TWEEN_ROOT_POSITION, Test_AboutY(-27), Kelvo_Vector_3(0, -1, 0)},
		{KELVO_ANIMATIONCONTROLLER_FLAG_DONT_TWEEN_ROOT_POSITION | KELVO_ANIMATIONCONTROLLER_FLAG_DONT_TWEEN_ROOT_ORIENTATION,
		 -Test_AboutY(270), Kelvo_Vector_3(0, -1, 0)},
		{0, Test_AboutY(-27), Kelvo_Vector_3(0, -1, 0)},
	};
	for (const Case& rxCase : axCases)
	{
		Controller* pxController = Make("back", kuActive | rxCase.m_uFlags);
		Kelvo_Hierarchy_Tween xStore;
		xStore.SetNumberOfBones(5);
		pxController->BlendBoneData(m_xRig.Skin(), 0, 4, 0.3f, &xStore);
		EXPECT_TRUE(Test_Near(xStore.m_pxPosition[0].Quat, rxCase.m_xRoot)) << rxCase.m_uFlags;
		EXPECT_TRUE(Test_Near(xStore.m_pxPosition[0].Position, rxCase.m_xRootPos)) << rxCase.m_uFlags;
		// Bone 1 blends by 0.3 from its rest turn of 90 to the key's 90.
		EXPECT_TRUE(Test_Near(xStore.m_pxPosition[1].Quat, Test_AboutY(90))) << rxCase.m_uFlags;
		EXPECT_FALSE(xStore.IsBonePositionValid(2)) << "no keys, left alone";
		m_xAnim.DestroyAllControllers();
	}
}

// A delta clip adds onto a store that starts from the identity; the root pass adds its box and the
// root motion it yields. An absolute clip blends and lets what it does not give decay.
TEST_F(Kelvo_AnimationController_Animation_SamplingTest, TheRootPassWritesBoneZeroTheBoxAndTheRootMotion)
{
	Tool_HierarchyWriter::Anim xWalk = Test_AnimationRig::Clip("walk", {{{0, 0}, {1, 0}}}, 2.0f);
	xWalk.m_bMovement = true;
	xWalk.m_axTracks.push_back({{{0, Test_AboutY(0), Kelvo_Vector_3(0, 0, 0)}, {1, Test_AboutY(90), Kelvo_Vector_3(0, 0, 4)}}, false});
	xWalk.m_xBox = Kelvo_Bounding_Box(-1, 1, -2, 0, -1, 1);
	Tool_HierarchyWriter::Anim xNod = xWalk;
	xNod.m_xName = "nod";
	xNod.m_bDelta = true;
	m_xRig.Load({xWalk, xNod});
	constexpr u32 kuAllMotion = KELVO_ANIMATIONCONTROLLER_FLAG_VELOCITY | KELVO_ANIMATIONCONTROLLER_FLAG_ANGULAR_VELOCITY |
								KELVO_ANIMATIONCONTROLLER_FLAG_MOVEMENT_OFFSET;
	Controller* pxWalk = Make("walk", kuActive | kuAllMotion);
	pxWalk->SetParametricTimer(0.5f);
	Kelvo_Hierarchy_Tween xStore;
	xStore.SetNumberOfBones(5);
	EXPECT_EQ(pxWalk->BlendBoundingBox(m_xRig.Skin(), 1.0f, &xStore), 1u);
	EXPECT_TRUE(xStore.IsBonePositionValid(0));
	EXPECT_EQ(xStore.m_xBoundingBox.MinY, -2.0f) << "the clip's own box";
	EXPECT_TRUE(Test_Near(xStore.m_xVelocity, Kelvo_Vector_3(0, 0, 2)));
	EXPECT_NEAR(xStore.m_fAngularVelocityAngle, 0.785398f, 1e-5f);
	EXPECT_TRUE(Test_Near(xStore.m_xMovementOffsetPosition, Kelvo_Vector_3(0, 0, 2)));

	// The delta clip at half weight adds half of each onto what is there.
	Controller* pxNod = Make("nod", kuActive | KELVO_ANIMATIONCONTROLLER_FLAG_VELOCITY);
	pxNod->SetParametricTimer(0.5f);
	pxNod->BlendBoundingBox(m_xRig.Skin(), 0.5f, &xStore);
	EXPECT_TRUE(Test_Near(xStore.m_xVelocity, Kelvo_Vector_3(0, 0, 3)));
	EXPECT_EQ(xStore.m_xBoundingBox.MinY, -3.0f);
	EXPECT_TRUE(Test_Near(xStore.m_xMovementOffsetPosition, Kelvo_Vector_3(0, 0, 2))) << "not flagged: not added";

	// An absolute clip without the velocity flag lets the velocity decay by its weight.
	Controller* pxStill = Make("walk", kuActive);
	pxStill->BlendBoundingBox(m_xRig.Skin(), 0.25f, &xStore);
	EXPECT_TRUE(Test_Near(xStore.m_xVelocity, Kelvo_Vector_3(0, 0, 2.25f)));
	EXPECT_TRUE(Test_Near(xStore.m_xMovementOffsetPosition, Kelvo_Vector_3(0, 0, 1.5f)));
}

// Without a box of its own, the clip carries the skin's box from the rest root to the store's root.
TEST_F(Kelvo_AnimationController_Animation_SamplingTest, TheBoxFollowsTheStoresRoot)
{
	m_xRig.Load({Test_AnimationRig::Clip("bare", {{{0, 90}}})});
	Kelvo_Hierarchy_Skin& rxSkin = const_cast<Kelvo_Hierarchy_Skin&>(m_xRig.Skin());
	rxSkin.m_xBB = Kelvo_Bounding_Box(0, 2, -2, 0, -1, 1);
	Controller* pxController = Make("bare");
	Kelvo_Hierarchy_Tween xStore;
	xStore.SetNumberOfBones(5);
	xStore.m_pxPosition[0] = {Kelvo_Vector_3(10, 0, 0), Test_AboutY(90)};
	Kelvo_Bounding_Box xBox;
	EXPECT_TRUE(pxController->CalculateBoundingBox(rxSkin, xStore, xBox));
	// About the rest root (0, -1, 0): x 0..2, y -1..1, z -1..1; a quarter turn about Y makes x -1..1
	// and z -2..0; then moved by (10, 0, 0).
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(xBox.MinX, xBox.MinY, xBox.MinZ), Kelvo_Vector_3(9, -1, -2)));
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(xBox.MaxX, xBox.MaxY, xBox.MaxZ), Kelvo_Vector_3(11, 1, 0)));
}

TEST_F(Kelvo_AnimationController_Animation_SamplingTest, TheAdjustedPlayedFraction)
{
	m_xRig.Load({Test_AnimationRig::Clip("bare", {{{0, 0}}})});
	Controller* pxLoop = Make("bare", kuActive | KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING);
	Controller* pxOnce = Make("bare");
	const f32 afPlayed[] = {1.25f, -0.25f, 0.5f};
	const f32 afLooped[] = {0.25f, 0.75f, 0.5f};
	const f32 afClamped[] = {1.0f, 0.0f, 0.5f};
	for (int i = 0; i < 3; ++i)
	{
		pxLoop->m_fAnimPlayed = pxOnce->m_fAnimPlayed = afPlayed[i];
		EXPECT_EQ(pxLoop->GetAdjustedAnimPlayed(), afLooped[i]);
		EXPECT_EQ(pxOnce->GetAdjustedAnimPlayed(), afClamped[i]);
	}
}

// Intervals: 1 over 0.1-0.2, 2 over 0.5-0.6, 4 at 0.9 alone, 8 over 0.25-0.35.
TEST_F(Kelvo_AnimationController_Animation_SamplingTest, FlagsOfTheStretchTheLastUpdatePlayed)
{
	Tool_HierarchyWriter::Anim xClip = Test_AnimationRig::Clip("flags", {{{0, 0}}});
	xClip.m_axIntervals = {{1, 0.1f, 0.2f}, {2, 0.5f, 0.6f}, {4, 0.9f, 0.9f}, {8, 0.25f, 0.35f}};
	m_xRig.Load({xClip});
	struct Case
	{
		const char* m_szWhat;
		bool m_bReversed;
		f32 m_fOld, m_fNow, S, E;
		bool m_bFinishing;
		s32 m_iFlags;
	} axCases[] = {
		{"forward", false, 0.15f, 0.55f, 0, 1, false, 1 | 8 | 2},
		{"forward, touching an end", false, 0.2f, 0.25f, 0, 1, false, 1 | 8},
		{"forward wrap", false, 0.95f, 0.15f, 0, 1, false, 1},
		{"forward wrap in a window", false, 0.55f, 0.3f, 0.25f, 0.6f, false, 2 | 8},
		{"reversed", true, 0.55f, 0.3f, 0, 1, false, 2 | 8},
		{"reversed wrap", true, 0.15f, 0.85f, 0, 1, false, 1 | 4},
		// Played runs in [0.4, 0.75] for the window 0.25 to 0.6: from 0.45 down, wrapping to 0.7.
		{"reversed wrap in a window", true, 0.45f, 0.7f, 0.25f, 0.6f, false, 0},
		{"reversed wrap in a window reaching an interval", true, 0.55f, 0.7f, 0.25f, 0.6f, false, 2},
		{"zero length at now", false, 0.8f, 0.9f, 0, 1, false, 0},
		{"zero length at now, finishing", false, 0.8f, 0.9f, 0, 1, true, 4},
		{"zero length at old", false, 0.9f, 0.95f, 0, 1, false, 4},
		{"paused", false, 0.3f, 0.3f, 0, 1, false, 8},
		{"paused on a zero-length one", false, 0.9f, 0.9f, 0, 1, false, 0},
	};
	for (const Case& rxCase : axCases)
	{
		Controller* pxController = Make("flags", kuActive | (rxCase.m_bReversed ? u32(KELVO_ANIMATIONCONTROLLER_FLAG_REVERSED) : 0u));
		pxController->m_fOldAnimPlayed = rxCase.m_fOld;
		pxController->m_fAnimPlayed = rxCase.m_fNow;
		pxController->m_fParametricStartTime = rxCase.S;
		pxController->m_fParametricEndTime = rxCase.E;
		pxController->m_eNewState = rxCase.m_bFinishing ? Controller::FINISHED : Controller::INVALID;
		EXPECT_EQ(pxController->GetFlagsForLastFrame(), rxCase.m_iFlags) << rxCase.m_szWhat;
	}
}
} // namespace
