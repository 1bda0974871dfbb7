// The primary-animation wrapper: its two flag tables, the play calls with the shared hash counter,
// and the queries and settings by controller hash with their defaults.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_AnimatedTween.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_Tween.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_TweenOut.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tests/Support/Test_AnimationRig.h"
#include "Tests/Support/Test_PrimaryController.h"

namespace
{
using Wrapper = Kelvo_Animation_PrimaryWrapper;
using Controller = Kelvo_AnimationController_Animation;

TEST(Kelvo_Animation_PrimaryWrapperTest, AnimationFlagsGiveControllerFlags)
{
	const struct
	{
		int m_iAnimFlags;
		u32 m_uControllerFlags;
	} axCases[] = {
		{0, 0x1},		   {0x1, 0x10001},	{0x4, 0x20001},	  {0x8, 0x3},		 {0x40, 0x300001},
		{0x200, 0x1C00001}, {0x400, 0x40001}, {0x800, 0x100001}, {0x1000, 0x200001}, {0x240, 0x1F00001},
		{0x2 | 0x10 | 0x20 | 0x80 | 0x100, 0x1}, // blend choices only
	};
	for (const auto& rxCase : axCases)
		EXPECT_EQ(Wrapper::ConvertAnimFlagsToControllerFlags(rxCase.m_iAnimFlags), rxCase.m_uControllerFlags)
			<< std::hex << rxCase.m_iAnimFlags;
}

TEST(Kelvo_Animation_PrimaryWrapperTest, AnimationFlagsChooseTheBlendFirstListedFirst)
{
	struct Case
	{
		int m_iAnimFlags;
		int m_iKind; // 0 tween, 1 tween out, 2 animated tween
		f32 m_fDuration;
		bool m_bSync;
	};
	const Case axCases[] = {{0x12, 0, 0.5f, false}, {0x10, 0, 0.5f, true}, {0x20, 1, 0.5f, false},
							{0x80, 2, 0.5f, false}, {0x100, 2, 0.5f, true}, {0x1, 0, 0.0f, false}};
	for (const Case& rxCase : axCases)
	{
		Kelvo_AnimationBlend* pxBlend = Wrapper::ConvertAnimFlagsToBlend(rxCase.m_iAnimFlags, 0.5f);
		ASSERT_NE(pxBlend, nullptr);
		EXPECT_EQ(pxBlend->m_bSyncToNext, rxCase.m_bSync) << rxCase.m_iAnimFlags;
		if (rxCase.m_iKind == 1)
		{
			auto* pxOut = dynamic_cast<Kelvo_AnimationBlend_TweenOut*>(pxBlend);
			ASSERT_NE(pxOut, nullptr);
			EXPECT_EQ(pxOut->m_fDuration, 0.5f);
			EXPECT_EQ(pxOut->m_fWeight, 1.0f);
			EXPECT_EQ(pxOut->m_fInitialWeight, -1.0f);
		}
		else
		{
			auto* pxTween = dynamic_cast<Kelvo_AnimationBlend_Tween*>(pxBlend);
			ASSERT_NE(pxTween, nullptr) << rxCase.m_iAnimFlags;
			EXPECT_EQ(dynamic_cast<Kelvo_AnimationBlend_AnimatedTween*>(pxBlend) != nullptr, rxCase.m_iKind == 2);
			EXPECT_EQ(pxTween->m_fTweenInDuration, rxCase.m_fDuration) << rxCase.m_iAnimFlags;
		}
		delete pxBlend;
	}
}

TEST(Kelvo_Animation_PrimaryWrapperTest, PlayCallsQueriesAndTheSharedCounter)
{
	Test_AnimationRig xRig;
	xRig.Load({Test_AnimationRig::Clip("walk", {{{0, 0}, {1, 90}}}, 2.0f), Test_AnimationRig::Clip("wave", {{{0, 0}}})});
	Kelvo_Animation xAnim(Test_AnimationRig::kszSkin), xOther(Test_AnimationRig::kszSkin);
	Wrapper& rxWrapper = xAnim.m_xPrimaryWrapper;
	// No primary controller: the defaults.
	EXPECT_EQ(rxWrapper.GetLooped(0), 0);
	EXPECT_EQ(rxWrapper.GetTimer(0), 0.0f);
	EXPECT_EQ(rxWrapper.GetEndTime(0), 0.0f);
	EXPECT_EQ(rxWrapper.GetPrimaryAnimHashID(), 0u);

	const u32 uFirst = Wrapper::s_uUniqueAnimationHash;
	EXPECT_EQ(rxWrapper.StartAnim2(Kelvo_GetHashID("walk"), 0x1 | 0x2, 0.2f, 0.5f), uFirst);
	Controller* pxWalk = Test_PrimaryController(rxWrapper);
	ASSERT_NE(pxWalk, nullptr);
	EXPECT_EQ(pxWalk->m_uFlags, 0x10009u);
	EXPECT_EQ(pxWalk->m_uPriority, 0x8000u);
	EXPECT_EQ(pxWalk->m_fTimeDelay, 0.5f);
	EXPECT_EQ(rxWrapper.GetLooped(0), 1);
	EXPECT_EQ(rxWrapper.GetPrimaryAnimHashID(), Kelvo_GetHashID("walk"));
	// One-shots beside it, on this model and another, count on from the one shared counter.
	EXPECT_EQ(rxWrapper.AddOneShotAnim2(Kelvo_GetHashID("wave"), 0.5f, 0, 0.0f), s32(uFirst + 1));
	EXPECT_EQ(xOther.m_xPrimaryWrapper.PlayOneShotAnimToPos(Kelvo_GetHashID("wave"), 0.25f, 0.2f, 0.8f, 0), s32(uFirst + 2));
	Controller* pxWave = *xAnim.m_xControllerAnimationContainer.GetDataByHash(uFirst + 1, false);
	EXPECT_EQ(pxWave->m_uFlags, 0x1u);
	EXPECT_EQ(pxWave->m_uPriority, 0u);
	EXPECT_EQ(pxWave->m_pxBlendToPreviousController ? pxWave->m_pxBlendToPreviousController->m_fWeight : -1.0f, 0.5f);
	EXPECT_EQ(rxWrapper.m_uPrimaryControllerHash, uFirst) << "a one-shot leaves the primary";
	Controller* pxOtherWave = *xOther.m_xControllerAnimationContainer.GetDataByHash(uFirst + 2, false);
	EXPECT_EQ(pxOtherWave->m_fParametricStartTime, 0.2f);
	EXPECT_EQ(pxOtherWave->m_fParametricEndTime, 0.8f);
	EXPECT_EQ(xOther.m_xPrimaryWrapper.m_uPrimaryControllerHash, 0u);

	// Settings reach the controller of the hash; a hash naming none changes nothing.
	rxWrapper.SetEndTime(0.75f, 0);
	rxWrapper.SetTimeDelay(0.25f, s32(uFirst + 1));
	rxWrapper.SetTweenDuration(9.0f, 0);
	rxWrapper.SetEndTime(0.5f, 12345);
	EXPECT_EQ(rxWrapper.GetEndTime(0), 0.75f);
	EXPECT_EQ(pxWave->m_fTimeDelay, 0.25f);
	EXPECT_EQ(rxWrapper.GetTimer(12345), 0.0f);
	rxWrapper.SetAnimDurationBySpeed(2.0f, 0);
	EXPECT_EQ(rxWrapper.GetFlagsForAllAnimsLastFrame(), xAnim.GetFlagsForAllAnimsLastFrame());

	// A second start leaves the first controller to the root group and becomes the primary one.
	const u32 uSecond = rxWrapper.PlayAnimToPos(Kelvo_GetHashID("wave"), 0.25f, 0.5f, 0x2, 0.2f);
	EXPECT_EQ(uSecond, uFirst + 3);
	EXPECT_NE(xAnim.m_xControllerAnimationContainer.GetDataByHash(uFirst, false), nullptr);
	EXPECT_EQ(rxWrapper.GetEndTime(0), 0.5f);
	EXPECT_TRUE(rxWrapper.RemoveOneShotAnim(s32(uFirst + 1)));
	EXPECT_FALSE(rxWrapper.RemoveOneShotAnim(s32(uFirst + 1)));

	// The primary hash outlives its controller; queries by 0 then answer their defaults.
	EXPECT_TRUE(xAnim.DestroyController(uSecond));
	EXPECT_EQ(rxWrapper.m_uPrimaryControllerHash, uSecond);
	EXPECT_EQ(rxWrapper.GetTimer(0), 0.0f);
	EXPECT_EQ(rxWrapper.GetPrimaryAnimHashID(), 0u);

	// A creation refused (the registry being walked) still takes a hash, and answers the primary
	// hash unchanged or -1.
	xAnim.m_xControllerAnimationContainer.Traverse(
		[&](u32, Controller**)
		{
			const u32 uBefore = Wrapper::s_uUniqueAnimationHash;
			EXPECT_EQ(rxWrapper.StartAnim2(Kelvo_GetHashID("walk"), 0, 0.0f, 0.0f), uSecond);
			EXPECT_EQ(rxWrapper.AddOneShotAnim2(Kelvo_GetHashID("walk"), 1.0f, 0, 0.0f), -1);
			EXPECT_EQ(Wrapper::s_uUniqueAnimationHash, uBefore + 2);
		});
}
} // namespace
