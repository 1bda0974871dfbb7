// The animation controller's states, clock and window, setters, messages, duplication and debug
// lines, on an instance whose clips are records made in the store.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"

namespace
{
// Drives clip controllers by their setters, state requests and messages, then reads their fields.
// The fixture puts one clip record in the static store, and the controllers live in the tree of an
// instance that each test gets anew. A state change takes two steps: ChangeState or a message
// leaves a request in m_eNewState, and the next UpdateTimers moves it to m_eCurrentState. The
// checks therefore read one field or the other, depending on whether an update has run. The clock
// is a fraction of the clip, so a step in seconds is divided by the duration before it is added.
typedef Kelvo_AnimationController_Animation Controller;

class Kelvo_AnimationController_AnimationTest : public ::testing::Test
{
protected:
	Kelvo_AnimationController_AnimationTest()
	{
		// The store fills in the pointer, and the two values carry the arithmetic of the tests:
		// one second is 0.5 of this clip, and the clip covers 2 x 3 = 6 units.
		Kelvo_Hierarchy_Anim* pxClip = nullptr;
		Kelvo_Animation_System::s_xHandler.NewAnimation("clip", pxClip);
		pxClip->Duration = 2.0f;
		pxClip->Speed = 3.0f;
	}
	// The store is static and outlives the fixture, so each test has to leave it reset for the
	// next one. This body runs before the member m_xAnim is destroyed.
	~Kelvo_AnimationController_AnimationTest() override { Kelvo_Animation_System::Reset(); }

	// With no parent given, the controller goes into the root group. A null blend makes it replace
	// the children already there, so a pointer from an earlier call must not be used after such a
	// call. Tests that need several controllers at once pass a blend for each later one.
	Controller* Make(u32 uHash, u32 uFlags, Kelvo_AnimationBlend* pxBlend = nullptr, u32 uPriority = 1)
	{
		return m_xAnim.CreateControllerAnimation(uHash, uFlags | KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE, uPriority,
												 Kelvo_GetHashID("clip"), pxBlend, nullptr);
	}
	// A playing controller one update on.
	static void Play(Controller& rxController)
	{
		rxController.ChangeState(Controller::PLAYING);
		// The step of 0 takes up the request without moving the clock, so the next step counts in
		// full.
		rxController.UpdateTimers(0.0f, false);
	}

	Kelvo_Animation m_xAnim{0u};
};

TEST_F(Kelvo_AnimationController_AnimationTest, StateRequestsByTheMatrix)
{
	typedef Controller::State S;
	// One row is the current state, the request already waiting (INVALID for none), the state
	// asked for and the answer. A waiting request counts before the current state: PAUSED while
	// paused is refused, but accepted when PLAYING is waiting. A waiting FINISHED holds against
	// PAUSED and gives way to PLAYING.
	struct Case
	{
		S m_eCurrent, m_ePending, m_eAsked;
		bool m_bAccepted;
	} axCases[] = {
		{Controller::PLAYING, Controller::INVALID, Controller::PAUSED, true},
		{Controller::PAUSED, Controller::INVALID, Controller::PAUSED, false},
		{Controller::FINISHED, Controller::INVALID, Controller::PAUSED, false},
		{Controller::PAUSED, Controller::PLAYING, Controller::PAUSED, true},
		{Controller::PAUSED, Controller::PAUSED, Controller::PAUSED, true},
		{Controller::PLAYING, Controller::FINISHED, Controller::PAUSED, false},
		{Controller::PAUSED, Controller::INVALID, Controller::PLAYING, true},
		{Controller::FINISHED, Controller::INVALID, Controller::PLAYING, true},
		{Controller::PLAYING, Controller::INVALID, Controller::PLAYING, false},
		{Controller::PLAYING, Controller::FINISHED, Controller::PLAYING, true},
		{Controller::PLAYING, Controller::INVALID, Controller::FINISHED, true},
		{Controller::PAUSED, Controller::PAUSED, Controller::FINISHED, true},
		{Controller::PLAYING, Controller::INVALID, Controller::MAX_STATES, false},
		{Controller::PLAYING, Controller::PAUSED, Controller::INVALID, false},
	};
	Controller* pxController = Make(1, 0);
	for (const Case& rxCase : axCases)
	{
		// Both fields are written directly, so that no row depends on what the row before it left
		// behind.
		pxController->m_eCurrentState = rxCase.m_eCurrent;
		pxController->m_eNewState = rxCase.m_ePending;
		EXPECT_EQ(pxController->ChangeState(rxCase.m_eAsked), rxCase.m_bAccepted)
			<< rxCase.m_eCurrent << " " << rxCase.m_ePending << " " << rxCase.m_eAsked;
		// A refusal must leave the waiting request as it was: PAUSED asked while FINISHED waits
		// still leaves FINISHED.
		EXPECT_EQ(pxController->m_eNewState, rxCase.m_bAccepted ? rxCase.m_eAsked : rxCase.m_ePending);
	}
	// A request outside the states is dropped by the next update and the clock stays.
	pxController->m_eCurrentState = Controller::PLAYING;
	// ChangeState refuses this value, as the table shows, so it can only be put in place by hand.
	pxController->m_eNewState = Controller::MAX_STATES;
	pxController->UpdateTimers(1.0f, false);
	EXPECT_EQ(pxController->m_eNewState, Controller::INVALID);
	EXPECT_EQ(pxController->m_fParametricTimer, 0.0f);
}

TEST_F(Kelvo_AnimationController_AnimationTest, TheClockRunsOverTheWindowAndFinishesOneUpdateLate)
{
	Controller* pxOnce = Make(1, 0);
	EXPECT_EQ(pxOnce->m_fDuration, 2.0f);
	EXPECT_EQ(pxOnce->m_fTimeUntilFinished, 2.0f);
	pxOnce->UpdateTimers(1.0f, false);
	EXPECT_EQ(pxOnce->m_fParametricTimer, 0.0f) << "paused";
	Play(*pxOnce);
	pxOnce->UpdateTimers(1.5f, false);
	// 1.5 s of a 2 s clip is 0.75, and the remaining 0.25 is 0.5 s.
	EXPECT_EQ(pxOnce->m_fParametricTimer, 0.75f);
	EXPECT_EQ(pxOnce->m_fTimeUntilFinished, 0.5f);
	// 0.75 + 0.5 would be 1.25, so the clock stops at the window's end.
	pxOnce->UpdateTimers(1.0f, false);
	EXPECT_EQ(pxOnce->m_fParametricTimer, 1.0f) << "the end time is held";
	// Reaching the end only asks for FINISHED. Code that waits on IsFinished sees it one update
	// after the clock has arrived.
	EXPECT_FALSE(pxOnce->IsFinished());
	EXPECT_EQ(pxOnce->m_eNewState, Controller::FINISHED);
	pxOnce->UpdateTimers(1.0f, false);
	EXPECT_TRUE(pxOnce->IsFinished());
	// Playing again from the end finishes again at the next update, the timer not reset.
	EXPECT_TRUE(pxOnce->ChangeState(Controller::PLAYING));
	// This one update takes up PLAYING, finds the clock already at the end and asks for FINISHED
	// again. To replay the clip, the timer has to be set back as well.
	pxOnce->UpdateTimers(0.1f, false);
	EXPECT_EQ(pxOnce->m_eCurrentState, Controller::PLAYING);
	EXPECT_EQ(pxOnce->m_eNewState, Controller::FINISHED);

	// The window 0.2 to 0.6, looping: 0.7 + 0.4 reaches 1.1 and wraps twice to 0.3.
	Controller* pxLoop = Make(2, KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING);
	pxLoop->SetParametricStartTime(0.2f);
	pxLoop->SetParametricEndTime(0.6f);
	// The timer may be set outside the window: 0.7 is taken although the window ends at 0.6.
	pxLoop->SetParametricTimer(0.7f);
	// At a duration of 1 s a step in seconds equals the fraction it adds, so 0.4 s moves the clock
	// by 0.4.
	pxLoop->SetDuration(1.0f);
	Play(*pxLoop);
	pxLoop->UpdateTimers(0.4f, false);
	EXPECT_NEAR(pxLoop->m_fParametricTimer, 0.3f, 1e-6f);
	EXPECT_EQ(pxLoop->m_fTimeUntilFinished, Controller::kfNeverFinishes);
	// An end equal to the start is accepted, so the update has to cope with a window of length 0.
	pxLoop->SetParametricEndTime(0.2f);
	pxLoop->UpdateTimers(0.3f, false);
	EXPECT_EQ(pxLoop->m_fParametricTimer, 0.2f) << "an empty window holds the start";

	// A delay of 0.1 s under a step of 0.25 s: the clock runs the other 0.15 s.
	Controller* pxDelayed = Make(3, 0);
	pxDelayed->SetTimeDelay(0.1f);
	// The step of 0 inside Play uses up none of the delay. The next step spends 0.1 s on it and
	// has 0.15 s left, which is 0.075 of the 2 s clip.
	Play(*pxDelayed);
	pxDelayed->UpdateTimers(0.25f, false);
	EXPECT_NEAR(pxDelayed->m_fParametricTimer, 0.075f, 1e-6f);
	EXPECT_EQ(pxDelayed->m_fTimeDelay, 0.0f);
}

TEST_F(Kelvo_AnimationController_AnimationTest, ANegativeDelayStartsTheClipThatFarIn)
{
	for (const bool bLooping : {false, true})
	{
		Controller* pxController = Make(bLooping ? 2 : 1, bLooping ? u32(KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING) : 0u);
		pxController->SetParametricStartTime(0.2f);
		pxController->SetTimeDelay(-0.5f);
		// 0.5 s is 0.25 of the clip. The looping controller counts that from the window's start,
		// 0.2 + 0.25 = 0.45, while the one that plays once counts it from the clip's beginning and
		// gets 0.25. The setter moves the clock at once, with no update between.
		EXPECT_NEAR(pxController->m_fParametricTimer, bLooping ? 0.45f : 0.25f, 1e-6f);
		EXPECT_NEAR(pxController->m_fAnimPlayed, bLooping ? 0.45f : 0.25f, 1e-6f);
	}
	// A looping clip with an empty window starts at the window's start (a remainder by 0 gave NaN).
	Controller* pxEmpty = Make(3, KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING);
	pxEmpty->SetParametricStartTime(0.5f);
	pxEmpty->SetParametricEndTime(0.5f);
	pxEmpty->SetTimeDelay(-0.5f);
	EXPECT_EQ(pxEmpty->m_fParametricTimer, 0.5f);
	Play(*pxEmpty);
	pxEmpty->UpdateTimers(0.5f, false);
	EXPECT_EQ(pxEmpty->m_fParametricTimer, 0.5f);
}

TEST_F(Kelvo_AnimationController_AnimationTest, SettersKeepToTheirRangesAndReversedClipsRunBack)
{
	Controller* pxController = Make(1, KELVO_ANIMATIONCONTROLLER_FLAG_REVERSED);
	EXPECT_EQ(pxController->m_fAnimPlayed, 1.0f) << "a reversed clip starts at its end";
	pxController->SetParametricTimer(1.5f);
	pxController->SetParametricTimer(-0.5f);
	EXPECT_EQ(pxController->m_fParametricTimer, 0.0f);
	pxController->SetParametricTimer(0.25f);
	// The parametric timer counts upwards for a reversed clip too; only the played fraction is
	// turned round, 1 - 0.25 = 0.75. The time left follows the timer, (1 - 0.25) x 2 s = 1.5 s,
	// and not the played fraction.
	EXPECT_EQ(pxController->m_fAnimPlayed, 0.75f);
	EXPECT_EQ(pxController->m_fTimeUntilFinished, 1.5f) << "the time left of a reversed clip";
	pxController->SetParametricEndTime(0.5f);
	// A bound on the wrong side of the other is dropped, not clamped: the start stays 0 here
	// instead of moving to 0.5. The order in which the two bounds are set therefore matters.
	pxController->SetParametricStartTime(0.7f);
	EXPECT_EQ(pxController->m_fParametricStartTime, 0.0f) << "a start after the end";
	pxController->SetParametricStartTime(0.3f);
	pxController->SetParametricEndTime(0.1f);
	EXPECT_EQ(pxController->m_fParametricEndTime, 0.5f) << "an end before the start";
	// A duration of 0 has no reciprocal, so the old 2 s stay.
	pxController->SetDuration(0.0f);
	EXPECT_EQ(pxController->m_fDuration, 2.0f);
	pxController->SetDuration(4.0f);
	// The reciprocal is stored beside the duration and has to change with it: 1 / 4 = 0.25.
	EXPECT_EQ(pxController->m_fOneOverDuration, 0.25f);
	// Without a skin the movement scale is 1: 2 s x 3 units/s over 1.5 units/s is 4 s.
	pxController->SetDurationFromSpeed(nullptr, 1.5f);
	EXPECT_EQ(pxController->m_fDuration, 4.0f);
	// 6 units at 12 units/s take 0.5 s. The negative speed below would give -6 s, so this value
	// stays.
	pxController->SetDurationFromSpeed(nullptr, 12.0f);
	EXPECT_EQ(pxController->m_fDuration, 0.5f);
	pxController->SetDurationFromSpeed(nullptr, -1.0f);
	EXPECT_EQ(pxController->m_fDuration, 0.5f) << "a duration not above 0 is not taken";
}

TEST_F(Kelvo_AnimationController_AnimationTest, AClipNotLoadedGivesARestPoseControllerWhoseClockStands)
{
	// Make has the loaded clip's hash built in, so this controller is created directly. Creation
	// succeeds without the clip, which means that code holding a controller has to allow for a
	// null m_pxAnimation.
	Controller* pxController =
		m_xAnim.CreateControllerAnimation(1, KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE, 1, Kelvo_GetHashID("absent"), nullptr, nullptr);
	EXPECT_EQ(pxController->m_pxAnimation, nullptr);
	EXPECT_FALSE(pxController->InitialiseAnimation());
	EXPECT_FALSE(pxController->IsDelta());
	Play(*pxController);
	pxController->UpdateTimers(5.0f, false);
	EXPECT_EQ(pxController->m_fParametricTimer, 0.0f);
	EXPECT_EQ(pxController->GetFlagsForLastFrame(), 0);
}

TEST_F(Kelvo_AnimationController_AnimationTest, MessagesAndTheirAnswers)
{
	Controller* pxPlain = Make(1, 0);
	EXPECT_TRUE(pxPlain->HandleMessage(KELVO_ANIMATIONCONTROLLER_MESSAGE_PLAY, nullptr));
	EXPECT_EQ(pxPlain->m_eNewState, Controller::PLAYING);
	pxPlain->UpdateTimers(0.0f, false);
	EXPECT_TRUE(pxPlain->HandleMessage(KELVO_ANIMATIONCONTROLLER_MESSAGE_PAUSE, nullptr));
	EXPECT_EQ(pxPlain->m_eNewState, Controller::PAUSED);
	// No update has run since the pause, so this request overwrites the waiting PAUSED.
	EXPECT_TRUE(pxPlain->HandleMessage(KELVO_ANIMATIONCONTROLLER_MESSAGE_FINISH, nullptr));
	EXPECT_EQ(pxPlain->m_eNewState, Controller::FINISHED);
	// Clears the waiting FINISHED; otherwise it would hide whether the refused stop had left a
	// request.
	pxPlain->m_eNewState = Controller::INVALID;
	EXPECT_FALSE(pxPlain->HandleMessage(KELVO_ANIMATIONCONTROLLER_MESSAGE_STOP, nullptr)) << "neither stoppable nor destroyed";
	EXPECT_EQ(pxPlain->m_eNewState, Controller::INVALID);
	EXPECT_FALSE(pxPlain->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_DESTROY_WHEN_FINISHED));
	EXPECT_FALSE(pxPlain->HandleMessage(99, nullptr));

	// A stop chain runs back along the chain: the second, stoppable, stops and tells the first.
	Controller* pxSecond = Make(2, KELVO_ANIMATIONCONTROLLER_FLAG_STOPPABLE, new Kelvo_AnimationBlend(0.5f));
	Controller* pxThird = Make(3, KELVO_ANIMATIONCONTROLLER_FLAG_STOPPABLE, new Kelvo_AnimationBlend(0.5f));
	pxPlain->m_uFlags |= KELVO_ANIMATIONCONTROLLER_FLAG_STOPPABLE;
	// Only the last controller gets the message, yet all three end up with the request and the
	// flag. They have merely been asked to finish, and an update has yet to act on it.
	EXPECT_TRUE(pxThird->HandleMessage(KELVO_ANIMATIONCONTROLLER_MESSAGE_STOP_CHAIN, nullptr));
	for (Controller* pxController : {pxPlain, pxSecond, pxThird})
	{
		EXPECT_EQ(pxController->m_eNewState, Controller::FINISHED) << pxController->m_uControllerHash;
		EXPECT_TRUE(pxController->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_DESTROY_WHEN_FINISHED));
	}
}

// The follower takes the leader's clock and stays paused; with no leader a paused follower plays.
TEST_F(Kelvo_AnimationController_AnimationTest, TheSyncMessageFollowsALeaderFoundInTheInstance)
{
	Controller* pxLeader = Make(1, 0);
	Controller* pxFollower = Make(2, 0, new Kelvo_AnimationBlend(1.0f, true));
	pxLeader->SetParametricTimer(0.4f);
	// The follower is playing first, so the pause that the message asks for is a real change of
	// state.
	Play(*pxFollower);
	Kelvo_AnimationMessage_SyncTimerTo xSync{1, 0.016f};
	EXPECT_TRUE(pxFollower->HandleMessage(KELVO_ANIMATIONCONTROLLER_MESSAGE_SYNC_TIMER_TO, &xSync));
	EXPECT_EQ(pxFollower->m_fParametricTimer, 0.4f);
	EXPECT_EQ(pxFollower->m_eNewState, Controller::PAUSED);
	pxFollower->UpdateTimers(1.0f, false);
	// Written straight to the field, because a value above 1 is meant to get past the setter's
	// range.
	pxLeader->m_fParametricTimer = 1.5f;
	EXPECT_TRUE(pxFollower->HandleMessage(KELVO_ANIMATIONCONTROLLER_MESSAGE_SYNC_TIMER_TO, &xSync));
	EXPECT_EQ(pxFollower->m_fParametricTimer, 0.4f) << "a clock outside 0 to 1 is not copied";
	EXPECT_EQ(pxFollower->m_eCurrentState, Controller::PAUSED);
	// No controller in this instance has the hash 77, so the follower is released to run on its
	// own clock.
	xSync.m_uToAnimationHash = 77;
	EXPECT_TRUE(pxFollower->HandleMessage(KELVO_ANIMATIONCONTROLLER_MESSAGE_SYNC_TIMER_TO, &xSync));
	EXPECT_EQ(pxFollower->m_eNewState, Controller::PLAYING);
	// The plain blend sends it every update.
	pxLeader->SetParametricTimer(0.6f);
	// Puts the follower back to playing by hand, so that the new clock value can only come from
	// the blend's update.
	pxFollower->m_eNewState = Controller::INVALID;
	pxFollower->m_eCurrentState = Controller::PLAYING;
	pxLeader->GetBlendToNextController()->Update(0.016f, *pxLeader);
	EXPECT_EQ(pxFollower->m_fParametricTimer, 0.6f);
}

TEST_F(Kelvo_AnimationController_AnimationTest, ADuplicateCarriesTheClockIntoAnotherInstance)
{
	Kelvo_AnimationController_Group* pxGroup = m_xAnim.CreateControllerGroup(50, KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE, 1, nullptr, nullptr);
	Controller* pxSource = m_xAnim.CreateControllerAnimation(7, KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE, 3, Kelvo_GetHashID("clip"),
															 nullptr, pxGroup);
	pxSource->SetParametricStartTime(0.1f);
	pxSource->SetParametricTimer(0.3f);
	pxSource->SetTimeDelay(0.2f);
	// No update follows, so the copy has to carry the waiting request as well as the clock.
	pxSource->ChangeState(Controller::PLAYING);
	Kelvo_Animation xDest(0u);
	// The parent is looked up by its hash in the destination, so a group 50 must be there before
	// the copy is made.
	Kelvo_AnimationController_Group* pxDestGroup = xDest.CreateControllerGroup(50, KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE, 1, nullptr, nullptr);
	pxSource->Duplicate(&xDest);
	Controller* const* ppxCopy = xDest.m_xControllerAnimationContainer.GetDataByHash(7, false);
	ASSERT_NE(ppxCopy, nullptr);
	const Controller& rxCopy = **ppxCopy;
	EXPECT_EQ(pxDestGroup->m_pxFirstChildController, &rxCopy) << "under the group of the parent's hash";
	EXPECT_EQ(rxCopy.m_uPriority, 3u);
	EXPECT_EQ(rxCopy.m_eNewState, Controller::PLAYING);
	EXPECT_EQ(rxCopy.m_fParametricStartTime, 0.1f);
	EXPECT_EQ(rxCopy.m_fParametricTimer, 0.3f);
	EXPECT_EQ(rxCopy.m_fTimeDelay, 0.2f);
	EXPECT_EQ(rxCopy.m_fTimeUntilFinished, pxSource->m_fTimeUntilFinished);
	// A second copy finds the hash taken and makes nothing.
	pxSource->Duplicate(&xDest);
	EXPECT_EQ(pxDestGroup->GetNumChildControllers(), 1u);
}

TEST_F(Kelvo_AnimationController_AnimationTest, TheDebugLines)
{
	// The text blocks are static, so they are cleared before the test and again at its end.
	Kelvo_DebugText::Reset();
	Controller* pxController = Make(0xAB, 0, nullptr, 5);
	pxController->SetParametricTimer(0.25f);
	u32 uRow = 3, uCol = 2;
	// Each call writes two lines and moves the row on by two, from 3 to 5 to 7. The first call
	// runs before a name is set, so its title has no quoted part.
	pxController->PrintDebugInfo(uRow, uCol);
	pxController->m_szName = "walk";
	pxController->PrintDebugInfo(uRow, uCol);
	EXPECT_EQ(uRow, 7u);
	ASSERT_EQ(Kelvo_DebugText::GetNumberOfBlocks(), 4u);
	EXPECT_STREQ(Kelvo_DebugText::GetBlock(0).szText, "Pri 5, Controller Animation 0x000000ab:");
	EXPECT_EQ(Kelvo_DebugText::GetBlock(0).uColour, 0xFFFFFFFFu);
	EXPECT_EQ(Kelvo_DebugText::GetBlock(0).uY, 3u);
	// The clip's hash is formatted here at run time, so the test holds no copy of its digits.
	const std::string xSecond = "  Animation 0x" + [] {
		char ac[16];
		std::snprintf(ac, sizeof(ac), "%08x", Kelvo_GetHashID("clip"));
		return std::string(ac);
	}() + " \"\": PTime 0.25";
	EXPECT_EQ(Kelvo_DebugText::GetBlock(1).szText, xSecond);
	EXPECT_EQ(Kelvo_DebugText::GetBlock(1).uColour, 0x80FFFFFFu);
	EXPECT_EQ(Kelvo_DebugText::GetBlock(1).uX, 2u);
	EXPECT_STREQ(Kelvo_DebugText::GetBlock(2).szText, "Pri 5, Controller Animation 0x000000ab \"walk\":");
	Kelvo_DebugText::Reset();
}
} // namespace
