// Blends: the plain blend, the tween and animated tween with their weights by state and entry
// actions, the tween-out, their copies and debug lines; driven through a root group's timer update.
#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_AnimatedTween.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_TweenOut.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"

namespace
{
typedef Kelvo_AnimationController_Animation Controller;
typedef Kelvo_AnimationBlend_Tween Tween;

// Fixture holding one animation whose root group starts with a single unblended controller. Each
// test links further controllers behind the blend it examines, then either runs the root group's
// timers through Weights or calls the blend directly. The destructor body resets the shared
// animation system before m_xAnim itself is destroyed, since members go after the body.
class Kelvo_AnimationBlendTest : public ::testing::Test
{
protected:
	Kelvo_AnimationBlendTest()
	{
		Kelvo_Hierarchy_Anim* pxClip = nullptr;
		Kelvo_Animation_System::s_xHandler.NewAnimation("clip", pxClip);
		// One second is eight of the default 0.125 s steps, which the fade-out expectations count
		// on.
		pxClip->Duration = 1.0f;
		m_pxFirst = Make(1, 0, nullptr);
	}
	~Kelvo_AnimationBlendTest() override { Kelvo_Animation_System::Reset(); }

	// The blend is handed over with the controller: tests never delete one passed in here, while
	// they do delete copies that were never linked.
	Controller* Make(u32 uHash, u32 uFlags, Kelvo_AnimationBlend* pxBlend)
	{
		return m_xAnim.CreateControllerAnimation(uHash, uFlags | KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE, 1,
												 Kelvo_GetHashID("clip"), pxBlend, nullptr);
	}
	// The weights of the blend after each of iUpdates timer updates of the root group.
	std::vector<f32> Weights(const Kelvo_AnimationBlend& rxBlend, int iUpdates, f32 fStep = 0.125f)
	{
		// UpdateTimers moves the whole root group, so every blend linked so far advances, not just
		// rxBlend. A second call continues from where the first stopped.
		std::vector<f32> afWeights;
		for (int i = 0; i < iUpdates; ++i)
		{
			m_xAnim.m_xRootControllerGroup.UpdateTimers(fStep, true);
			afWeights.push_back(rxBlend.GetWeight());
		}
		return afWeights;
	}

	Kelvo_Animation m_xAnim{0u};
	// Made without a blend, as the start of the chain; it also serves as the previous controller
	// when a test calls Update on a blend itself.
	Controller* m_pxFirst;
};

TEST_F(Kelvo_AnimationBlendTest, ATweenFadesInAndEntersTweenedInOneUpdateAfterReachingFull)
{
	// A new tween holds TWEENING_IN as a request, not yet entered, until its first update.
	Tween* pxTween = new Tween(0.5f, false);
	EXPECT_TRUE(pxTween->HasNewState());
	EXPECT_EQ(pxTween->GetNewState(), Tween::TWEENING_IN);
	Make(2, 0, pxTween);
	// Each step adds 0.125 / 0.5 = 0.25. These values are exact in binary, so the weights can be
	// compared with ==. The fourth update reaches 1.0 but leaves the state at TWEENING_IN; the
	// fifth changes it.
	EXPECT_EQ(Weights(*pxTween, 4), (std::vector<f32>{0.25f, 0.5f, 0.75f, 1.0f}));
	EXPECT_EQ(pxTween->GetState(), Tween::TWEENING_IN);
	Weights(*pxTween, 1);
	EXPECT_EQ(pxTween->GetState(), Tween::TWEENED_IN);
	EXPECT_FALSE(pxTween->HasNewState());

	// With no fade-in time the very first update already gives full weight.
	Tween* pxAtOnce = new Tween(0.0f, false);
	Make(3, 0, pxAtOnce);
	EXPECT_EQ(Weights(*pxAtOnce, 1), std::vector<f32>{1.0f});
}

// The next clip of 1 s plays on; a tween-out of 0.5 s fades it as its time runs out, one of 0 never.
TEST_F(Kelvo_AnimationBlendTest, ATweenFadesOutAsItsNextClipEnds)
{
	// The arguments are the fade-in time, the fade-out time and the sync flag.
	Tween* pxTween = new Tween(0.0f, 0.5f, false);
	Make(2, 0, pxTween)->ChangeState(Controller::PLAYING);
	// The sixth weight, 0.75, matches 0.375 s left of the 0.5 s fade, which is five steps into the
	// 1 s clip, so the fade runs one step behind the update count. The weight reaches 0 at the
	// ninth update and the state is read after the tenth.
	EXPECT_EQ(Weights(*pxTween, 10), (std::vector<f32>{1, 1, 1, 1, 1, 0.75f, 0.5f, 0.25f, 0, 0}));
	EXPECT_EQ(pxTween->GetState(), Tween::TWEENED_OUT);

	Tween* pxNever = new Tween(0.0f, 0.0f, false);
	Make(3, 0, pxNever)->ChangeState(Controller::PLAYING);
	// Twelve steps are 1.5 s, well past the end of the clip, so a fade-out would have shown by
	// now.
	Weights(*pxNever, 12);
	EXPECT_EQ(pxNever->GetState(), Tween::TWEENED_IN);
	EXPECT_EQ(pxNever->GetWeight(), 1.0f);
}

TEST_F(Kelvo_AnimationBlendTest, ATweenWhoseNextClipLoopsOrIsAGroupStaysTweenedIn)
{
	Tween* pxToLoop = new Tween(0.0f, 0.5f, false);
	Make(2, KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING, pxToLoop)->ChangeState(Controller::PLAYING);
	Tween* pxToGroup = new Tween(0.0f, 0.5f, false);
	m_xAnim.CreateControllerGroup(9, KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE, 1, pxToGroup, nullptr);
	// Forty steps are 5 s, five lengths of the clip. This one call advances both tweens, as both
	// hang in the root group; the returned weights are not needed.
	Weights(*pxToLoop, 40);
	for (const Tween* pxTween : {pxToLoop, pxToGroup})
	{
		EXPECT_EQ(pxTween->GetState(), Tween::TWEENED_IN);
		EXPECT_EQ(pxTween->GetWeight(), 1.0f);
	}
}

// Entry actions: the tween pauses its next controller when fading in, the animated tween plays it;
// both retire the previous chain when fully in unless the next uses a subset of the bones.
TEST_F(Kelvo_AnimationBlendTest, EntryActionsSendTheirMessages)
{
	// One entry action per row: the blend's kind and settings, the state to enter, and the request
	// expected on each neighbour. INVALID means that nothing was asked.
	struct Case
	{
		bool m_bAnimated, m_bSync, m_bSubset;
		u8 m_ucState;
		Controller::State m_eNextAsked, m_ePreviousAsked;
	} axCases[] = {
		{false, false, false, Tween::TWEENING_IN, Controller::PAUSED, Controller::INVALID},
		{true, false, false, Tween::TWEENING_IN, Controller::INVALID, Controller::INVALID},
		{false, false, false, Tween::TWEENED_IN, Controller::INVALID, Controller::FINISHED},
		{false, false, true, Tween::TWEENED_IN, Controller::INVALID, Controller::INVALID},
		{false, true, false, Tween::TWEENED_IN, Controller::INVALID, Controller::FINISHED},
		{true, true, true, Tween::TWEENED_IN, Controller::INVALID, Controller::INVALID},
		{false, false, false, Tween::TWEENED_OUT, Controller::FINISHED, Controller::INVALID},
		{true, false, false, Tween::TWEENING_OUT, Controller::INVALID, Controller::INVALID},
	};
	// Each of the eight cases takes two new hashes, 10 to 25, so no case meets a controller
	// already changed by another, and 90 to 92 below stay free.
	u32 uHash = 10;
	for (const Case& rxCase : axCases)
	{
		Controller* pxPrevious = Make(uHash++, KELVO_ANIMATIONCONTROLLER_FLAG_STOPPABLE, nullptr);
		Tween* pxTween = rxCase.m_bAnimated ? new Kelvo_AnimationBlend_AnimatedTween(0.5f, rxCase.m_bSync)
											: new Tween(0.5f, rxCase.m_bSync);
		Controller* pxNext = Make(uHash++, KELVO_ANIMATIONCONTROLLER_FLAG_STOPPABLE |
											   (rxCase.m_bSubset ? u32(KELVO_ANIMATIONCONTROLLER_FLAG_SUBSET_OF_BONES) : 0u),
								  pxTween);
		// The next controller plays, the previous one is paused: the animated tween's play shows
		// as nothing asked of a playing controller, the plain tween's pause as a request.
		pxNext->m_eCurrentState = Controller::PLAYING;
		// The entry action is called directly and no update follows, so the requests can still be
		// read from m_eNewState.
		EXPECT_TRUE(pxTween->BeginNewState(rxCase.m_ucState, *pxPrevious));
		EXPECT_EQ(pxNext->m_eNewState, rxCase.m_eNextAsked) << int(rxCase.m_ucState) << rxCase.m_bAnimated;
		EXPECT_EQ(pxPrevious->m_eNewState, rxCase.m_ePreviousAsked) << int(rxCase.m_ucState) << rxCase.m_bAnimated;
	}
	// The animated tween starts a paused next controller; the sync'd tween plays it when fully in.
	Controller* pxPrevious = Make(90, 0, nullptr);
	Kelvo_AnimationBlend_AnimatedTween* pxAnimated = new Kelvo_AnimationBlend_AnimatedTween(0.5f, false);
	Controller* pxNext = Make(91, 0, pxAnimated);
	pxAnimated->BeginNewState(Tween::TWEENING_IN, *pxPrevious);
	EXPECT_EQ(pxNext->m_eNewState, Controller::PLAYING);
	Tween* pxSynced = new Tween(0.5f, true);
	Controller* pxSyncedNext = Make(92, 0, pxSynced);
	pxSynced->BeginNewState(Tween::TWEENED_IN, *pxNext);
	EXPECT_EQ(pxSyncedNext->m_eNewState, Controller::PLAYING);
	// A state without an entry action returns false and is not entered.
	EXPECT_FALSE(pxSynced->BeginNewState(7, *pxNext));
}

TEST_F(Kelvo_AnimationBlendTest, ARefusedRequestStaysPending)
{
	Tween* pxTween = new Tween(0.5f, false);
	Make(2, 0, pxTween);
	Weights(*pxTween, 1);
	// ChangeState only records the number; the refusal comes during the updates that follow. The
	// weight was 0.25 here, so the next two steps give 0.5 and 0.75.
	pxTween->ChangeState(9);
	EXPECT_EQ(Weights(*pxTween, 2), (std::vector<f32>{0.5f, 0.75f})) << "the timer runs on";
	EXPECT_TRUE(pxTween->HasNewState());
	EXPECT_EQ(pxTween->GetNewState(), 9);
	EXPECT_EQ(pxTween->GetState(), Tween::TWEENING_IN);
}

// A tween-out keeps its weight while its clip plays, then fades from it and stops the clip, again
// at every update.
TEST_F(Kelvo_AnimationBlendTest, ATweenOutFadesAFinishedClipFromItsWeight)
{
	// Updates go straight to the blend instead of through Weights, so the root group's timers
	// stand still and the test sets the clip's state by hand.
	Kelvo_AnimationBlend_TweenOut* pxOut = new Kelvo_AnimationBlend_TweenOut(0.5f);
	Controller* pxNext = Make(2, KELVO_ANIMATIONCONTROLLER_FLAG_STOPPABLE, pxOut);
	pxNext->ChangeState(Controller::PLAYING);
	pxOut->Update(0.125f, *m_pxFirst);
	EXPECT_EQ(pxOut->GetWeight(), 1.0f);
	pxOut->SetWeight(0.6f);
	pxNext->m_eCurrentState = Controller::FINISHED;
	// Clears any request left from the ChangeState above, leaving FINISHED as the only state in
	// play.
	pxNext->m_eNewState = Controller::INVALID;
	std::vector<f32> afWeights;
	for (int i = 0; i < 5; ++i)
	{
		pxOut->Update(0.125f, *m_pxFirst);
		afWeights.push_back(pxOut->GetWeight());
	}
	// Each step takes a quarter (0.125 / 0.5) of the starting weight 0.6, which is 0.15, and the
	// weight stops at 0. As 0.6 is not exact in binary, the comparison needs a tolerance.
	const std::vector<f32> afExpected = {0.45f, 0.3f, 0.15f, 0.0f, 0.0f};
	for (int i = 0; i < 5; ++i)
		EXPECT_NEAR(afWeights[i], afExpected[i], 1e-6f) << i;
	EXPECT_TRUE(pxNext->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_DESTROY_WHEN_FINISHED));
	// Taking the flag away after the fade has ended shows that the stop is asked for at each
	// update, not once on reaching 0.
	pxNext->m_uFlags &= ~KELVO_ANIMATIONCONTROLLER_FLAG_DESTROY_WHEN_FINISHED;
	pxOut->Update(0.125f, *m_pxFirst);
	EXPECT_TRUE(pxNext->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_DESTROY_WHEN_FINISHED)) << "the stop repeats";

	// With a fade time of 0, a single update both drops the weight to 0 and stops the clip.
	Kelvo_AnimationBlend_TweenOut* pxNow = new Kelvo_AnimationBlend_TweenOut(0.0f);
	Controller* pxDone = Make(3, KELVO_ANIMATIONCONTROLLER_FLAG_STOPPABLE, pxNow);
	pxDone->m_eCurrentState = Controller::FINISHED;
	pxNow->Update(0.125f, *m_pxFirst);
	EXPECT_EQ(pxNow->GetWeight(), 0.0f);
	EXPECT_TRUE(pxDone->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_DESTROY_WHEN_FINISHED));
}

TEST_F(Kelvo_AnimationBlendTest, CopiesCarryTheWholeStateWordAndNoLinks)
{
	Tween* pxTween = new Tween(0.5f, 0.25f, true);
	Make(2, 0, pxTween);
	Weights(*pxTween, 2);
	// Requested before copying, so the copy has to carry a pending state besides the current one.
	// Two steps have put the timer at 0.25 s, half of the fade-in.
	pxTween->ChangeState(Tween::TWEENED_OUT);
	Tween* pxCopy = static_cast<Tween*>(pxTween->Duplicate());
	EXPECT_EQ(pxCopy->m_uFlags, pxTween->m_uFlags);
	EXPECT_EQ(pxCopy->m_fTimer, 0.25f);
	EXPECT_EQ(pxCopy->GetWeight(), 0.5f);
	EXPECT_EQ(pxCopy->m_fTweenOutDuration, 0.25f);
	EXPECT_TRUE(pxCopy->m_bSyncToNext);
	// The copy must be linked by Make before it is updated, because its pending entry action stops
	// the next controller.
	EXPECT_EQ(pxCopy->GetNextController(), nullptr);
	// Linked into another chain, its first update runs the pending entry action.
	Controller* pxNext = Make(3, KELVO_ANIMATIONCONTROLLER_FLAG_STOPPABLE, pxCopy);
	pxCopy->Update(0.125f, *m_pxFirst);
	EXPECT_EQ(pxCopy->GetState(), Tween::TWEENED_OUT);
	EXPECT_TRUE(pxNext->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_DESTROY_WHEN_FINISHED));

	// Every field gets a value of its own, so one left out of the copy would show. Neither this
	// blend nor its copy is linked to a controller, so the test deletes the copy itself.
	Kelvo_AnimationBlend_TweenOut xOut(2.0f);
	xOut.m_fTimer = 0.5f;
	xOut.m_fInitialWeight = 0.7f;
	xOut.m_bSyncToNext = true;
	Kelvo_AnimationBlend_TweenOut* pxOutCopy = static_cast<Kelvo_AnimationBlend_TweenOut*>(xOut.Duplicate());
	EXPECT_EQ(pxOutCopy->m_fDuration, 2.0f);
	EXPECT_EQ(pxOutCopy->m_fTimer, 0.5f);
	EXPECT_EQ(pxOutCopy->m_fInitialWeight, 0.7f);
	EXPECT_TRUE(pxOutCopy->m_bSyncToNext);
	delete pxOutCopy;
}

TEST_F(Kelvo_AnimationBlendTest, EachKindPrintsItsWeight)
{
	// The debug text blocks are shared state, so they are cleared before counting and again at the
	// end for later tests.
	Kelvo_DebugText::Reset();
	Kelvo_AnimationBlend xPlain(0.5f);
	Tween xTween(1.0f, false);
	Kelvo_AnimationBlend_AnimatedTween xAnimated(1.0f, false);
	Kelvo_AnimationBlend_TweenOut xOut(1.0f);
	xAnimated.SetWeight(0.25f);
	u32 uRow = 0, uCol = 4;
	const Kelvo_AnimationBlend* apxBlends[] = {&xPlain, &xTween, &xAnimated, &xOut};
	for (const Kelvo_AnimationBlend* pxBlend : apxBlends)
	{
		// Printing from a copy made through the base pointer also checks that Duplicate keeps the
		// kind and the weight. Each print moves uRow down by one and leaves the column at 4, so
		// the fourth block lands on row 3.
		Kelvo_AnimationBlend* pxCopy = pxBlend->Duplicate();
		pxCopy->PrintDebugInfo(uRow, uCol);
		delete pxCopy;
	}
	EXPECT_EQ(uRow, 4u);
	ASSERT_EQ(Kelvo_DebugText::GetNumberOfBlocks(), 4u);
	EXPECT_STREQ(Kelvo_DebugText::GetBlock(0).szText, "> Blend (weight: 0.50)");
	EXPECT_STREQ(Kelvo_DebugText::GetBlock(1).szText, "> Tween blend (weight: 0.00)");
	EXPECT_STREQ(Kelvo_DebugText::GetBlock(2).szText, "> Animated tween blend (weight: 0.25)");
	EXPECT_STREQ(Kelvo_DebugText::GetBlock(3).szText, "> Tween out blend (weight: 1.00)");
	EXPECT_EQ(Kelvo_DebugText::GetBlock(3).uX, 4u);
	EXPECT_EQ(Kelvo_DebugText::GetBlock(3).uY, 3u);
	Kelvo_DebugText::Reset();
}
} // namespace
