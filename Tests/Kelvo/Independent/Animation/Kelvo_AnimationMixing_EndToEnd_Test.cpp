// Sixty frames of a model's controller tree on the 5-bone rig, loaded through the real loader: a
// looping clip A, then B with a movement bone behind a tween that retires A, an additive clip C in a
// delta group, and D, mirrored and on a subset of the bones, behind a tween over B. The root store
// is checked at five frames against values worked out by hand; every clip turns its bones about Y,
// so that each slerp and product is a sum of angles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_Tween.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Tests/Support/Test_AnimationRig.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
typedef Kelvo_AnimationController_Animation Controller;
typedef Kelvo_AnimationBlend_Tween Tween;

constexpr f32 kfStep = 1.0f / 60.0f;
constexpr u32 kuMotion = KELVO_ANIMATIONCONTROLLER_FLAG_VELOCITY | KELVO_ANIMATIONCONTROLLER_FLAG_ANGULAR_VELOCITY |
						 KELVO_ANIMATIONCONTROLLER_FLAG_MOVEMENT_OFFSET;
constexpr u32 kuAnimationMixingEndToEndActive = KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE;
enum : u32
{
	kuHashA = 1,
	kuHashB,
	kuHashGroup,
	kuHashC,
	kuHashD
};

// Clips: A (1 s, looping) turns every bone 0 to 90 degrees, flag 1 over 0.21 to 0.29; B (2 s) turns
// them 0 to -90 and moves 4 units along z turning a quarter, flag 2 over 0.051 to 0.099, its own
// box; C (1.5 s, looping, additive with shared deltas) turns the spine 0 to 90, flag 8 over 0.51 to
// 0.59; D (1 s) turns the neck and the left arm 0 to 90, flag 4 at 0.26.
std::vector<Tool_HierarchyWriter::Anim> Clips()
{
	const std::vector<Test_TurnKey> axQuarter = {{0, 0}, {1, 90}};
	Tool_HierarchyWriter::Anim xA = Test_AnimationRig::Clip("A", {axQuarter, axQuarter, axQuarter, axQuarter, axQuarter});
	xA.m_axIntervals = {{1, 0.21f, 0.29f}};
	const std::vector<Test_TurnKey> axBack = {{0, 0}, {1, -90}};
	Tool_HierarchyWriter::Anim xB = Test_AnimationRig::Clip("B", {axBack, axBack, axBack, axBack, axBack}, 2.0f);
	xB.m_bMovement = true;
	xB.m_axTracks.push_back({{{0, Test_AboutY(0), Kelvo_Vector_3(0, 0, 0)}, {1, Test_AboutY(90), Kelvo_Vector_3(0, 0, 4)}}, false});
	xB.m_axIntervals = {{2, 0.051f, 0.099f}};
	xB.m_xBox = Kelvo_Bounding_Box(-1, 1, -2, 0, -1, 1);
	Tool_HierarchyWriter::Anim xC = Test_AnimationRig::Clip("C", {{}, axQuarter}, 1.5f);
	xC.m_axTracks[1].m_axKeys[0].m_xPosition = xC.m_axTracks[1].m_axKeys[1].m_xPosition = Kelvo_Vector_3(0, 0, 0);
	xC.m_bDelta = xC.m_bSharedDeltaPos = xC.m_bSharedDeltaOrient = true;
	xC.m_axIntervals = {{8, 0.51f, 0.59f}};
	Tool_HierarchyWriter::Anim xD = Test_AnimationRig::Clip("D", {{}, {}, axQuarter, axQuarter});
	xD.m_axIntervals = {{4, 0.26f, 0.26f}};
	return {xA, xB, xC, xD};
}

// What the root store holds after frame f, worked out from the timing: frame f's update plays
// (f + 1) steps of A and C, B from frame 10 at half speed behind a tween of 15 steps, A gone from
// frame 27, D from frame 30 behind a tween of 15 steps.
struct Expected
{
	f32 m_afDegrees[5];
	Kelvo_Bounding_Box m_xBox;
	f32 m_fB, m_fWeightB; // B's played fraction and tween weight
};

Expected Work(int f)
{
	const f32 t = f32(f + 1) * kfStep;
	const f32 pA = t, pC = t / 1.5f;
	const f32 wB = f >= 10 ? std::min(1.0f, f32(f - 9) * kfStep / 0.25f) : 0.0f;
	const f32 pB = f >= 10 ? f32(f - 9) * kfStep / 2.0f : 0.0f;
	const f32 wD = f >= 30 ? std::min(1.0f, f32(f - 29) * kfStep / 0.25f) : 0.0f;
	const f32 pD = f >= 30 ? f32(f - 29) * kfStep : 0.0f;
	const f32 fBase = f >= 27 ? -90 * pB : 90 * pA + wB * (-90 * pB - 90 * pA);
	const f32 fMirroredD = fBase + wD * (-90 * pD - fBase);
	Expected xWork{{fBase, fBase + 90 * pC, fMirroredD, fBase, fMirroredD}, Kelvo_Bounding_Box(), pB, wB};
	// A's box: the skin's, about its rest root, turned by A's root; blended towards B's own box.
	const f32 fTurn = 90 * pA * 3.14159265f / 180.0f;
	const f32 hx = std::fabs(std::cos(fTurn)) * 0.5f + std::fabs(std::sin(fTurn)) * 0.2f;
	const f32 hz = std::fabs(std::sin(fTurn)) * 0.5f + std::fabs(std::cos(fTurn)) * 0.2f;
	const Kelvo_Bounding_Box xBoxA(-hx, hx, -2, 0, -hz, hz), xBoxB(-1, 1, -2, 0, -1, 1);
	for (int i = 0; i < 6; ++i)
		xWork.m_xBox.m_fElement[i] = f >= 27 ? xBoxB.m_fElement[i] : xBoxA.m_fElement[i] * (1 - wB) + xBoxB.m_fElement[i] * wB;
	return xWork;
}

class Kelvo_AnimationMixing_EndToEndTest : public ::testing::Test
{
protected:
	Kelvo_AnimationMixing_EndToEndTest()
	{
		m_xRig.Load(Clips());
		const_cast<Kelvo_Hierarchy_Skin&>(m_xRig.Skin()).m_xBB = Kelvo_Bounding_Box(-0.5f, 0.5f, -2, 0, -0.2f, 0.2f);
		m_uFirstFrame = Kelvo_Timers::s_uFrameNumber + 1000;
	}
	~Kelvo_AnimationMixing_EndToEndTest() override { Kelvo_Timers::s_uFrameNumber = m_uFirstFrame - 1000; }

	Controller* Play(u32 uHash, const char* szClip, u32 uFlags, u32 uPriority, Kelvo_AnimationBlend* pxBlend,
					 Kelvo_AnimationController_Group* pxGroup = nullptr)
	{
		Controller* pxController = m_xAnim.CreateControllerAnimation(uHash, kuAnimationMixingEndToEndActive | kuMotion | uFlags, uPriority,
																	 Kelvo_GetHashID(szClip), pxBlend, pxGroup);
		pxController->ChangeState(Controller::PLAYING);
		return pxController;
	}
	// One frame: the timers, then the root pass and the bone pass.
	void Frame(int f)
	{
		Kelvo_Timers::s_uFrameNumber = m_uFirstFrame + u32(f);
		m_xAnim.m_xRootControllerGroup.UpdateTimers(kfStep, false);
		m_xAnim.m_xRootControllerGroup.BlendBoundingBox(m_xRig.Skin(), 1.0f, nullptr);
		m_xAnim.m_xRootControllerGroup.BlendBoneData(m_xRig.Skin(), 1, 4, 1.0f, nullptr);
	}
	Controller* Find(u32 uHash)
	{
		Controller* const* ppx = m_xAnim.m_xControllerAnimationContainer.GetDataByHash(uHash, false);
		return ppx ? *ppx : nullptr;
	}
	s32 Flags()
	{
		s32 iFlags = 0;
		m_xAnim.m_xControllerAnimationContainer.Traverse([&iFlags](u32, Controller** ppx) { iFlags |= (*ppx)->GetFlagsForLastFrame(); });
		return iFlags;
	}
	void CheckStore(int f)
	{
		const Expected xWork = Work(f);
		const Kelvo_Hierarchy_Tween& rxStore = *m_xAnim.GetTweenStore();
		const Kelvo_Vector_3 axPositions[5] = {Kelvo_Vector_3(0, -1, 0), Kelvo_Vector_3(0, -1, 0), Kelvo_Vector_3(0, -0.5f, 0),
											   Kelvo_Vector_3(0.5f, 0, 0), Kelvo_Vector_3(-0.5f, 0, 0)};
		for (int b = 0; b < 5; ++b)
		{
			EXPECT_TRUE(Test_Near(rxStore.m_pxPosition[b].Quat, Test_AboutY(xWork.m_afDegrees[b]), 2e-5f)) << "frame " << f << " bone " << b;
			EXPECT_TRUE(Test_Near(rxStore.m_pxPosition[b].Position, axPositions[b], 1e-5f)) << "frame " << f << " bone " << b;
		}
		EXPECT_TRUE(Test_Near(rxStore.m_xBoundingBox, xWork.m_xBox, 1e-5f)) << "frame " << f;
		Kelvo_Vector_3 xVelocity, xOffset;
		Kelvo_Quat xTurn;
		const Kelvo_AnimationController_Group& rxRoot = m_xAnim.m_xRootControllerGroup;
		ASSERT_EQ(rxRoot.GetVelocity(xVelocity), f >= 10) << "frame " << f;
		ASSERT_EQ(rxRoot.GetMovementOffset(&xOffset, &xTurn), f >= 10) << "frame " << f;
		if (f < 10)
			return;
		// B's root motion, weighted in by its tween: 2 units a second along z, a quarter turn in 2 s;
		// the offset's turn by the identity blend.
		const f32 w = xWork.m_fWeightB, fHalfTurn = 90.0f * xWork.m_fB * 3.14159265f / 360.0f;
		EXPECT_TRUE(Test_Near(xVelocity, Kelvo_Vector_3(0, 0, 2 * w), 1e-5f)) << "frame " << f;
		EXPECT_NEAR(rxStore.m_fAngularVelocityAngle, 0.78539816f * w, 1e-5f) << "frame " << f;
		EXPECT_TRUE(Test_Near(rxStore.m_xAngularVelocityAxis, Kelvo_Vector_3(0, 1, 0), 1e-6f));
		EXPECT_TRUE(Test_Near(xOffset, Kelvo_Vector_3(0, 0, 4 * xWork.m_fB * w), 1e-5f)) << "frame " << f;
		const f32 fBlended = 2.0f * std::atan2(w * std::sin(fHalfTurn), 1 - w + w * std::cos(fHalfTurn)) * 57.2957795f;
		EXPECT_TRUE(Test_Near(xTurn, Test_AboutY(fBlended), 1e-5f)) << "frame " << f;
	}

	Test_AnimationRig m_xRig;
	Kelvo_Animation m_xAnim{Kelvo_GetHashID(Test_AnimationRig::kszSkin)};
	u32 m_uFirstFrame;
};

TEST_F(Kelvo_AnimationMixing_EndToEndTest, SixtyFramesOfATweenedAdditiveAndMirroredTree)
{
	Controller* pxA = Play(kuHashA, "A", KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING | KELVO_ANIMATIONCONTROLLER_FLAG_STOPPABLE, 10, nullptr);
	Kelvo_AnimationController_Group* pxDelta = m_xAnim.CreateControllerGroup(kuHashGroup, kuAnimationMixingEndToEndActive, 5, new Kelvo_AnimationBlend(1.0f), nullptr);
	Play(kuHashC, "C", KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING, 1, nullptr, pxDelta);
	Tween* pxTweenB = nullptr;
	Tween* pxTweenD = nullptr;
	int iFull = -1;
	for (int f = 0; f < 60; ++f)
	{
		if (f == 10)
			Play(kuHashB, "B", 0, 10, pxTweenB = new Tween(0.25f, false));
		if (f == 30)
			Play(kuHashD, "D", KELVO_ANIMATIONCONTROLLER_FLAG_MIRRORED | KELVO_ANIMATIONCONTROLLER_FLAG_SUBSET_OF_BONES, 5,
				 pxTweenD = new Tween(0.25f, false));
		Frame(f);
		if (f == 0)
		{
			EXPECT_TRUE(pxDelta->IsDelta());
		}
		// The tween to B: weight 1 at one update, TWEENED_IN at the next, whose stop chain has A ask
		// to finish; A finishes at its next timer update and is destroyed at the update after.
		if (pxTweenB && iFull < 0 && pxTweenB->GetWeight() == 1.0f)
		{
			iFull = f;
			EXPECT_EQ(pxTweenB->GetState(), Tween::TWEENING_IN);
		}
		if (iFull >= 0 && f == iFull + 1)
		{
			EXPECT_EQ(pxTweenB->GetState(), Tween::TWEENED_IN);
			EXPECT_EQ(pxA->m_eNewState, Controller::FINISHED);
			EXPECT_TRUE(pxA->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_DESTROY_WHEN_FINISHED));
		}
		if (iFull >= 0 && f == iFull + 2)
		{
			ASSERT_EQ(Find(kuHashA), pxA);
			EXPECT_TRUE(pxA->IsFinished());
		}
		if (iFull >= 0 && f == iFull + 3)
		{
			EXPECT_EQ(Find(kuHashA), nullptr);
		}
		// Flags by the clips' intervals: A's over frames 12 to 17, B's 16 to 21, D's at 45, C's 45 to 53.
		const s32 iExpected = (f >= 12 && f <= 17 ? 1 : 0) | (f >= 16 && f <= 21 ? 2 : 0) | (f == 45 ? 4 : 0) |
							  (f >= 45 && f <= 53 ? 8 : 0);
		EXPECT_EQ(Flags(), iExpected) << "frame " << f;
		if (f == 5 || f == 12 || f == 25 || f == 35 || f == 59)
			CheckStore(f);
	}
	EXPECT_EQ(iFull, 24);
	// D only animates part of the skeleton: B plays on under it.
	ASSERT_NE(Find(kuHashB), nullptr);
	EXPECT_EQ(Find(kuHashB)->m_eCurrentState, Controller::PLAYING);
	EXPECT_EQ(pxTweenD->GetState(), Tween::TWEENED_IN);
	EXPECT_EQ(m_xAnim.m_xRootControllerGroup.GetNumChildControllers(), 3u);
}
} // namespace
