// The gamescene behaviour's movement, exit conditions and cover over a test owner on a small graph:
// link travel by time with footsteps, a blocked move holding the link's clock, a transition of speed 0
// waiting without dividing by it, the sticky pause of condition 3, the teleport table's first three
// entries, the framework's exit conditions, the cover cycle's timings, limits and offsets, and the
// owner's animation velocity read from its client twin.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ClientEntity_PhysicalObject.h"
#include "Tests/Support/Test_AnimationRig.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Project/Quor/Behaviours/Quor_GamesceneTestOwner.h"
#include "Tests/Project/Quor/Gamescene/Quor_GamesceneGraphTest.h"
#include "Tests/Project/Quor/Quor_TestBrain.h"

namespace
{
constexpr u32 kuFrom = 501, kuTo = 502, kuLink = 601;
constexpr f32 kfFrame = 0.25f;

class Quor_GamesceneMovementTest : public Quor_GamesceneGraphTest
{
protected:
	Quor_GamesceneMovementTest() : m_xOwner(&m_xBrain) {}
	void SetUp() override
	{
		Quor_GamesceneGraphTest::SetUp();
		m_pxFrom = MakeNode(kuFrom, V(0.0f, 0.0f, 0.0f), {kuLink});
		MakeNode(kuTo, V(2.0f, 0.0f, 0.0f), {});
		// A straight link 2 m long walked in 2 s.
		m_pxLink = MakeLink(kuLink, kuFrom, kuTo, 2.0f, V(1.0f, 0.0f, 0.0f));
		m_xOwner.m_fUpdateTimeSlice = kfFrame;
	}
	void OnLink()
	{
		m_xOwner.m_pxCurrentNavWidget = m_pxLink;
		m_xOwner.m_pxCurrentGamesceneBaseData = m_pxLink;
		m_xOwner.m_eGamesceneState = QUOR_GAMESCENE_STATE_ON_LINK;
	}
	void AtNode()
	{
		m_xOwner.m_pxCurrentNavWidget = m_pxFrom;
		m_xOwner.m_pxCurrentGamesceneBaseData = m_pxFrom;
		m_xOwner.m_eGamesceneState = QUOR_GAMESCENE_STATE_AT_NODE;
	}

	Quor_TestBrain m_xBrain;
	Quor_GamesceneTestOwner m_xOwner;
	GNode* m_pxFrom = nullptr;
	GLink* m_pxLink = nullptr;
};
} // namespace

TEST_F(Quor_GamesceneMovementTest, ALinkIsWalkedByItsClockAndABlockedMoveHoldsIt)
{
	OnLink();
	m_xOwner.UpdateMovement();
	EXPECT_FLOAT_EQ(m_xOwner.m_fTimeOnLink, kfFrame);
	const V xAfterOne = m_xOwner.m_xPosition;
	EXPECT_GT(xAfterOne.x, 0.0f);
	EXPECT_EQ(m_xOwner.m_eOrientationMode, QUOR_ORIENTATION_MODE_USE_ORIENT_Y) << "faces its travel";

	m_xOwner.m_fnBlocked = [](const V&) { return true; };
	m_xOwner.UpdateMovement();
	EXPECT_FLOAT_EQ(m_xOwner.m_fTimeOnLink, kfFrame) << "blocked: the clock stands still";
	EXPECT_EQ(m_xOwner.m_xPosition, xAfterOne);
}

TEST_F(Quor_GamesceneMovementTest, SmallStepsKeepTheFacing)
{
	OnLink();
	m_xOwner.m_xOldPosition = V(0.0f, 0.0f, 0.0f);
	m_xOwner.m_xPosition = V(0.0f, -3.0f, 0.01f); // straight up and barely forward
	m_xOwner.m_fnBlocked = [](const V&) { return true; };
	m_xOwner.UpdateMovement();
	EXPECT_EQ(m_xOwner.m_eOrientationMode, QUOR_ORIENTATION_MODE_NONE_SPECIFIED);
}

TEST_F(Quor_GamesceneMovementTest, ATransitionOnALinkWithoutSpeedWaitsWithoutDividing)
{
	OnLink();
	m_xOwner.m_eGamesceneState = QUOR_GAMESCENE_STATE_LINK_TO_LINK_TRANSITION;
	m_xOwner.m_fTransitionSectionLength = 1.0f;
	Kelvo_Graph<f32>& rxSpeed = *m_pxLink->m_pxSpeedOverTimeGraph;
	for (u32 i = 0; i < rxSpeed.m_uNumberOfDiscreteSamples; ++i)
		rxSpeed.m_pxDiscreteSamples[i] = 0.0f;
	ASSERT_EQ(m_pxLink->GetAverageLinkSpeed(), 0.0f);
	f32 fRemaining = 1.0f;
	m_xOwner.UpdateTransitionMovement(fRemaining);
	EXPECT_EQ(fRemaining, 0.0f);
	EXPECT_EQ(m_xOwner.m_fProportionAlongTransitionLink, 0.0f);
	EXPECT_TRUE(m_xOwner.m_axTried.empty());
	EXPECT_EQ(m_xOwner.m_eGamesceneState, QUOR_GAMESCENE_STATE_LINK_TO_LINK_TRANSITION);
}

TEST_F(Quor_GamesceneMovementTest, PauseConditionThreeHoldsOnceTheActorCameNear)
{
	OnLink();
	m_pxLink->m_uPauseCondition = 3;
	m_pxLink->m_uPauseRangeActorGuid = 900;
	m_pxLink->m_fPauseRangeFromActor = 2.0f;
	m_xOwner.m_fDistanceToActor = 5.0f;
	m_xOwner.UpdatePauseStatus();
	EXPECT_FALSE(m_xOwner.HasGamesceneFlag(Quor_Behaviour_Gamescene::kuPausedOnLink));
	m_xOwner.m_fDistanceToActor = 1.0f;
	m_xOwner.UpdatePauseStatus();
	EXPECT_TRUE(m_xOwner.HasGamesceneFlag(Quor_Behaviour_Gamescene::kuPausedOnLink));
	m_xOwner.m_fDistanceToActor = 5.0f;
	m_xOwner.UpdatePauseStatus();
	EXPECT_TRUE(m_xOwner.HasGamesceneFlag(Quor_Behaviour_Gamescene::kuPausedOnLink)) << "sticky";

	m_pxLink->m_uPauseRangeActorGuid = Quor_Behaviour_Gamescene::kuNoGuid;
	m_xOwner.SetGamesceneFlag(Quor_Behaviour_Gamescene::kuPausedOnLink, false);
	m_xOwner.m_fDistanceToActor = 0.0f;
	m_xOwner.UpdatePauseStatus();
	EXPECT_FALSE(m_xOwner.HasGamesceneFlag(Quor_Behaviour_Gamescene::kuPausedOnLink)) << "no actor named: no test";
}

TEST_F(Quor_GamesceneMovementTest, TeleportingToAValidSpotTriesTheFirstThreeEntries)
{
	m_xOwner.m_xPosition = V(1.0f, 1.0f, 1.0f);
	m_xOwner.m_fnBlocked = [](const V&) { return true; };
	EXPECT_FALSE(m_xOwner.TeleportToValidDynamicsPosition());
	ASSERT_EQ(m_xOwner.m_axTried.size(), 3u);
	EXPECT_EQ(m_xOwner.m_axTried[1], V(1.0f, 0.975f, 1.0f));
	EXPECT_EQ(m_xOwner.m_axTried[2], V(1.0f, 0.95f, 1.0f));
	m_xOwner.m_axTried.clear();
	m_xOwner.m_fnBlocked = [](const V& x) { return x.y > 0.96f; };
	EXPECT_TRUE(m_xOwner.TeleportToValidDynamicsPosition());
	EXPECT_EQ(m_xOwner.m_xPosition, V(1.0f, 0.95f, 1.0f));
}

TEST_F(Quor_GamesceneMovementTest, TheFrameworksExitConditions)
{
	AtNode();
	const struct
	{
		u32 m_uCondition;
		void (*m_pfnSet)(Quor_GamesceneTestOwner&);
		bool m_bSatisfied;
	} axCases[] = {
		{0, [](Quor_GamesceneTestOwner& x) { x.m_bAlerted = x.m_bSpotted = true; }, false},
		{1, [](Quor_GamesceneTestOwner& x) { x.m_bAlerted = true; }, true},
		{1, [](Quor_GamesceneTestOwner&) {}, false},
		{2, [](Quor_GamesceneTestOwner& x) { x.m_eAnimSequenceState = QUOR_ANIM_SEQUENCE_STATE_FINISHED; }, true},
		{2, [](Quor_GamesceneTestOwner& x) { x.m_eAnimSequenceState = QUOR_ANIM_SEQUENCE_STATE_FINISHED_RIGID_LINK; }, false},
		{3, [](Quor_GamesceneTestOwner& x) { x.m_fDistanceToActor = 1.0f; }, true},
		{3, [](Quor_GamesceneTestOwner& x) { x.m_fDistanceToActor = 3.0f; }, false},
		{4, [](Quor_GamesceneTestOwner& x) { x.m_fTimer = 0.25f; }, true},
		{4, [](Quor_GamesceneTestOwner& x) { x.m_fTimer = 0.5f; }, false},
		{5, [](Quor_GamesceneTestOwner& x) { x.m_bSpotted = true; }, true},
		{1000, [](Quor_GamesceneTestOwner& x) { x.m_bAlerted = x.m_bSpotted = true; }, false},
	};
	for (const auto& rxCase : axCases)
	{
		m_pxFrom->m_uExitConditions = rxCase.m_uCondition;
		m_pxFrom->m_uRangeActorGuid = 900;
		m_pxFrom->m_fRangeFromActor = 2.0f;
		m_xOwner.m_bAlerted = m_xOwner.m_bSpotted = false;
		m_xOwner.m_eAnimSequenceState = QUOR_ANIM_SEQUENCE_STATE_NONE;
		m_xOwner.m_fDistanceToActor = 1.0e30f;
		m_xOwner.SetGamesceneFlag(Quor_Behaviour_Gamescene::kuExitConditionsSatisfied, false);
		rxCase.m_pfnSet(m_xOwner);
		m_xOwner.UpdateExitConditions();
		EXPECT_EQ(m_xOwner.HasGamesceneFlag(Quor_Behaviour_Gamescene::kuExitConditionsSatisfied), rxCase.m_bSatisfied)
			<< "condition " << rxCase.m_uCondition;
	}
	// A range actor of 999 is never near.
	m_pxFrom->m_uExitConditions = 3;
	m_pxFrom->m_uRangeActorGuid = Quor_Behaviour_Gamescene::kuNoGuid;
	m_xOwner.m_fDistanceToActor = 0.0f;
	m_xOwner.SetGamesceneFlag(Quor_Behaviour_Gamescene::kuExitConditionsSatisfied, false);
	m_xOwner.UpdateExitConditions();
	EXPECT_FALSE(m_xOwner.HasGamesceneFlag(Quor_Behaviour_Gamescene::kuExitConditionsSatisfied));
}

// The node faces +z; the enemy stands 6 m ahead. Its distance of exactly 5 m and a bearing exactly at
// a cover limit still allow cover.
TEST_F(Quor_GamesceneMovementTest, CoverStopsForNoEnemyOneTooNearTooHighOrOutsideTheArc)
{
	AtNode();
	m_pxFrom->m_fMaxCoverAngleClockwise = 0.5f;
	m_pxFrom->m_fMaxCoverAngleAnticlockwise = 0.5f;
	EXPECT_TRUE(m_xOwner.StopUsingCover()) << "no enemy";
	m_xOwner.m_bHasEnemy = true;
	const struct
	{
		V m_xEnemy;
		bool m_bStop;
	} axCases[] = {
		{V(0.0f, 0.0f, 6.0f), false},
		{V(0.0f, 0.0f, 5.0f), false},
		{V(0.0f, 0.0f, 4.9f), true},
		{V(0.0f, -5.5f, 6.0f), true},
		{V(6.0f * std::sin(0.45f), 0.0f, 6.0f * std::cos(0.45f)), false},
		{V(6.0f * std::sin(0.6f), 0.0f, 6.0f * std::cos(0.6f)), true},
		{V(-6.0f * std::sin(0.6f), 0.0f, 6.0f * std::cos(0.6f)), true},
		{V(0.0f, 0.0f, -6.0f), true},
	};
	for (const auto& rxCase : axCases)
	{
		m_xOwner.m_xEnemy = rxCase.m_xEnemy;
		EXPECT_EQ(m_xOwner.StopUsingCover(), rxCase.m_bStop) << rxCase.m_xEnemy.x << " " << rxCase.m_xEnemy.y << " " << rxCase.m_xEnemy.z;
	}
	m_xOwner.m_xEnemy = V(0.0f, 0.0f, 6.0f);
	m_xOwner.m_eAnimSequenceState = QUOR_ANIM_SEQUENCE_STATE_PLAYING;
	EXPECT_TRUE(m_xOwner.StopUsingCover()) << "a sequence playing";
	m_xOwner.m_eAnimSequenceState = QUOR_ANIM_SEQUENCE_STATE_NONE;
	m_xOwner.SetGamesceneFlag(Quor_Behaviour_Gamescene::kuNodeDeparturePending, true);
	EXPECT_TRUE(m_xOwner.StopUsingCover()) << "a departure pending";
}

// Stepping out to the right takes 1/3 s along the node's +x, rests 3 to 6 s, goes back in over 1/3 s
// and hides; with the enemy gone it returns to NONE.
TEST_F(Quor_GamesceneMovementTest, TheCoverCycleAndItsOffsets)
{
	AtNode();
	m_pxFrom->m_uGamesceneNodeFlags = GNode::kuFlagCanStandEmergeRight;
	m_pxFrom->m_uGamesceneBaseFlags = Kelvo_Gamescene_Node_Base::kuFlagCanStand;
	m_xOwner.m_bHasEnemy = true;
	m_xOwner.m_xEnemy = V(0.0f, 0.0f, 10.0f);
	m_xOwner.m_fUpdateTimeSlice = 0.1f;
	const V xNode(0.0f, 0.0f, 0.0f);
	m_xOwner.EnterCoverState(QUOR_COVER_STATE_NONE);
	for (int i = 0; i < 11 && m_xOwner.m_eCoverState == QUOR_COVER_STATE_NONE; ++i)
		m_xOwner.UpdateCover(xNode);
	ASSERT_EQ(m_xOwner.m_eCoverState, QUOR_COVER_STATE_OUT) << "an idle node looks once a second";
	EXPECT_EQ(m_xOwner.m_eEmergeType, QUOR_COVER_EMERGE_RIGHT);
	m_xOwner.UpdateCover(xNode);
	EXPECT_NEAR(m_xOwner.m_xPosition.x, 0.3f, 1e-5f) << "right: along the node's +x";
	for (int i = 0; i < 4; ++i)
		m_xOwner.UpdateCover(xNode);
	ASSERT_EQ(m_xOwner.m_eCoverState, QUOR_COVER_STATE_REST);
	EXPECT_GE(m_xOwner.m_fCoverStateTimer, 3.0f);
	EXPECT_LT(m_xOwner.m_fCoverStateTimer, 6.0f);
	m_xOwner.m_bReEnterCover = true;
	m_xOwner.UpdateCover(xNode);
	ASSERT_EQ(m_xOwner.m_eCoverState, QUOR_COVER_STATE_IN);
	for (int i = 0; i < 4; ++i)
		m_xOwner.UpdateCover(xNode);
	EXPECT_EQ(m_xOwner.m_eCoverState, QUOR_COVER_STATE_HIDE);
	m_xOwner.m_bHasEnemy = false;
	m_xOwner.UpdateCover(xNode);
	EXPECT_EQ(m_xOwner.m_eCoverState, QUOR_COVER_STATE_NONE);
	EXPECT_EQ(m_xOwner.m_axCalls, (std::vector<std::string>{"cover0", "cover2", "cover5", "cover0"}));

	// Emerging to the left moves along -x; emerging up moves nothing and stands the owner up.
	m_xOwner.m_eEmergeType = QUOR_COVER_EMERGE_LEFT;
	m_xOwner.m_bHasEnemy = true;
	m_xOwner.m_bReEnterCover = false;
	m_xOwner.EnterCoverState(QUOR_COVER_STATE_OUT);
	m_xOwner.UpdateCover(xNode);
	EXPECT_NEAR(m_xOwner.m_xPosition.x, -0.3f, 1e-5f);
	m_xOwner.m_xPosition = xNode;
	m_xOwner.m_axTried.clear();
	m_xOwner.m_eEmergeType = QUOR_COVER_EMERGE_UP;
	m_xOwner.EnterCoverState(QUOR_COVER_STATE_OUT);
	m_xOwner.UpdateCover(xNode);
	EXPECT_TRUE(m_xOwner.m_axTried.empty());
	EXPECT_EQ(m_xOwner.m_axCalls.back(), "stand");
}

// Two links of 2 m in 2 s through a node passed through to a stop node: a frame that reaches the
// middle node early spends the rest of the frame on the next link in proportion, and a frame that
// reaches the stop node ends there.
TEST_F(Quor_GamesceneMovementTest, TheRestOfAFrameCarriesOnPastANodePassedThrough)
{
	constexpr u32 kuMid = 503, kuEnd = 504, kuNext = 602;
	GNode* pxMid = MakeNode(kuMid, V(2.0f, 0.0f, 0.0f), {kuNext});
	MakeNode(kuEnd, V(4.0f, 0.0f, 0.0f), {}, GNode::kuFlagStopHere);
	GLink* pxNext = MakeLink(kuNext, kuMid, kuEnd, 2.0f, V(3.0f, 0.0f, 0.0f));
	GLink* pxFirst = MakeLink(605, kuFrom, kuMid, 2.0f, V(1.0f, 0.0f, 0.0f));
	ASSERT_TRUE(pxMid && pxNext && pxFirst);
	m_xOwner.m_pxCurrentNavWidget = pxFirst;
	m_xOwner.m_pxCurrentGamesceneBaseData = pxFirst;
	m_xOwner.m_eGamesceneState = QUOR_GAMESCENE_STATE_ON_LINK;
	m_xOwner.m_fTimeOnLink = 1.9f;
	m_xOwner.UpdateMovement();
	EXPECT_EQ(m_xOwner.m_pxCurrentNavWidget, pxNext);
	EXPECT_EQ(m_xOwner.m_eGamesceneState, QUOR_GAMESCENE_STATE_ON_LINK);
	EXPECT_NEAR(m_xOwner.m_fTimeOnLink, 0.15f, 1e-5f) << "0.1 s used on the first link, 0.15 s left for the next";

	m_xOwner.m_fTimeOnLink = 1.9f;
	m_xOwner.UpdateMovement();
	EXPECT_EQ(m_xOwner.m_eGamesceneState, QUOR_GAMESCENE_STATE_AT_NODE);
	EXPECT_TRUE(m_xOwner.IsStopped()) << "a stop node ends the frame's movement";
}

// While a rigid template carries the owner, the link's end brings no arrival and its clock runs on;
// the template's end ends the link at its target node.
TEST_F(Quor_GamesceneMovementTest, ARigidSequenceEndsTheLinkWhenItEnds)
{
	GNode::FindGamesceneNode(kuTo)->m_uGamesceneNodeFlags |= GNode::kuFlagStopHere;
	OnLink();
	m_xOwner.m_eAnimSequenceState = QUOR_ANIM_SEQUENCE_STATE_PLAYING_RIGID_LINK;
	m_xOwner.m_fTimeOnLink = 1.9f;
	m_xOwner.UpdateMovement();
	EXPECT_EQ(m_xOwner.m_eGamesceneState, QUOR_GAMESCENE_STATE_ON_LINK);
	EXPECT_FLOAT_EQ(m_xOwner.m_fTimeOnLink, 2.15f);

	m_xOwner.m_eAnimSequenceState = QUOR_ANIM_SEQUENCE_STATE_FINISHED_RIGID_LINK;
	m_xOwner.UpdateMovement();
	EXPECT_EQ(m_xOwner.m_eGamesceneState, QUOR_GAMESCENE_STATE_AT_NODE);
	EXPECT_EQ(m_xOwner.m_pxCurrentNavWidget->GetGuid(), kuTo);
	EXPECT_EQ(m_xOwner.m_fTimeOnLink, 0.0f);
}

// The velocity comes from the root controller group of the client twin (the client object with the
// owner's GUID) once its pose is evaluated for the frame; without a twin, or a twin without an
// animation, it is zero.
TEST_F(Quor_GamesceneMovementTest, TheAnimationVelocityIsTheClientTwinsRootMotion)
{
	V xVelocity(9.0f, 9.0f, 9.0f);
	m_xOwner.GetOwnerAnimationVelocity(xVelocity);
	EXPECT_EQ(xVelocity, V(0.0f, 0.0f, 0.0f)) << "no twin";

	Test_AnimationRig xRig;
	// A still root and a movement bone that goes 4 units along z in 2 s: 2 units a second.
	Tool_HierarchyWriter::Anim xWalk = Test_AnimationRig::Clip("walk", {{{0, 0}, {1, 0}}}, 2.0f);
	xWalk.m_bMovement = true;
	xWalk.m_axTracks.push_back({{{0, Test_AboutY(0), V(0.0f, 0.0f, 0.0f)}, {1, Test_AboutY(0), V(0.0f, 0.0f, 4.0f)}}, false});
	xRig.Load({xWalk});
	Kelvo_ClientEntity_PhysicalObject xTwin(m_xBrain.GetOwnerGuid());
	xVelocity = V(9.0f, 9.0f, 9.0f);
	m_xOwner.GetOwnerAnimationVelocity(xVelocity);
	EXPECT_EQ(xVelocity, V(0.0f, 0.0f, 0.0f)) << "a twin without an animation";

	auto* pxModel = new Kelvo_Animation(Kelvo_GetHashID(Test_AnimationRig::kszSkin));
	xTwin.m_xShapeInstance.m_pxAnimation = pxModel;
	auto* pxWalk = pxModel->CreateControllerAnimation(
		1, KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE | KELVO_ANIMATIONCONTROLLER_FLAG_VELOCITY, 0, Kelvo_GetHashID("walk"),
		nullptr, nullptr);
	ASSERT_NE(pxWalk, nullptr);
	pxWalk->ChangeState(Kelvo_AnimationController_Animation::PLAYING);
	// A frame of its own, so that the pose is evaluated afresh.
	const u32 uFrameBefore = Kelvo_Timers::s_uFrameNumber;
	Kelvo_Timers::s_uFrameNumber += 1000;
	pxModel->UpdateTimers(kfFrame, true);
	m_xOwner.GetOwnerAnimationVelocity(xVelocity);
	Kelvo_Timers::s_uFrameNumber = uFrameBefore;
	EXPECT_TRUE(Test_Near(xVelocity, V(0.0f, 0.0f, 2.0f), 1e-5f));
}
