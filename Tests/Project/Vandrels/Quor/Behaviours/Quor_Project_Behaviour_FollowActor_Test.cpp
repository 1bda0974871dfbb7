// The follow behaviour keeping the character (at the origin, where it stays unless a test puts it
// elsewhere) within its band of actor 302, which the test moves along a line of waypoints 3 m apart
// on the x axis: the bands and their walkers, the walking buffer, backing away, the actor jumping away
// while the character backs off, a walker that cannot be made, the actor gone, and the debug texts.
#include <gtest/gtest.h>

#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_FollowActor.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetAwayFromPosition.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"
#include "Project/Vandrels/Quor/Brains/Quor_Msg_Project_Brain.h"
#include "Tests/Project/Vandrels/Quor/Behaviours/Quor_BehaviourTest.h"

namespace
{
typedef Quor_Project_Behaviour_FollowActor Follow;
typedef Quor_Project_Behaviour_Shared_GetToPosition GetTo;
typedef Quor_Project_Behaviour_Shared_GetAwayFromPosition GetAway;
constexpr u32 kuLeader = 302;

class Quor_Follow : public Quor_BehaviourTest
{
protected:
	void SetUp() override
	{
		Quor_BehaviourTest::SetUp();
		LineOfWaypoints();
	}
	// Waypoints of 2 m at x = -24, -21, ... 24, each linked with its neighbours.
	void LineOfWaypoints()
	{
		std::vector<Test_NavGraph::Waypoint> axLine;
		for (int i = 0; i < 17; ++i)
		{
			Test_NavGraph::Waypoint xWaypoint{Kelvo_Vector_3(f32(3 * i - 24), 0, 0), {}, 2.0f};
			if (i > 0)
				xWaypoint.m_ausLinksTo.push_back(u16(i - 1));
			if (i < 16)
				xWaypoint.m_ausLinksTo.push_back(u16(i + 1));
			axLine.push_back(xWaypoint);
		}
		m_pxGraph.reset();
		m_pxGraph = std::make_unique<Test_NavGraph>(axLine);
	}
	Follow* StartFollowing(u32 uGuid)
	{
		const std::vector<u8> aucPayload = {0, 0, 0, 0, 0, 0, 0x03, 0xEF, 0, 0, u8(uGuid >> 8), u8(uGuid), 0, 0, 0, 0};
		return Make<Follow>(Follow::TYPE, true, Quor_Project_Brain::MSG_CREATE_BEHAVIOUR, aucPayload);
	}
	static void PutLeader(f32 fX) { Actor(kuLeader).SetPosition(Kelvo_Vector_3(fX, 0, 0)); }
	static u32 ChildType(const Follow* pxFollow) { return pxFollow->m_pxChild ? pxFollow->m_pxChild->GetType() : 0; }
};
} // namespace

// One walk of the leader along the line, each step one update: between 3 and 12 m the character
// stands; beyond 12 m it runs after the leader, walks within r² 61 and stops within 6 m; nearer than
// 3 m it walks away until it is more than r² 13 away; the leader jumping beyond 12 m while it backs
// away replaces the get-away walker by a get-to walker in the same update.
TEST_F(Quor_Follow, TheBandsChooseStandingRunningWalkingAndBackingAway)
{
	Follow* pxFollow = StartFollowing(kuLeader);
	ASSERT_TRUE(m_bLastActivated);
	EXPECT_EQ(pxFollow->m_uActorToFollowGuid, kuLeader);

	struct Step
	{
		f32 m_fLeaderX;
		u32 m_uState;
		u32 m_uChild; // 0 none
		bool m_bWalk; // of a walker
	};
	const Step axSteps[] = {
		{5.0f, Follow::STANDING_STILL, 0, false},	 // from unset
		{3.05f, Follow::STANDING_STILL, 0, false},	 // just outside 3 m
		{11.95f, Follow::STANDING_STILL, 0, false},	 // just inside 12 m
		{12.5f, Follow::MOVING_CLOSER, GetTo::TYPE, false}, // runs
		{7.9f, Follow::MOVING_CLOSER, GetTo::TYPE, false},	 // r² 62.4: still runs
		{7.8f, Follow::MOVING_CLOSER, GetTo::TYPE, true},	 // r² 60.8: walks
		{6.05f, Follow::MOVING_CLOSER, GetTo::TYPE, true},
		{5.95f, Follow::STANDING_STILL, 0, false},	 // inside 6 m: stops
		{2.9f, Follow::MOVING_AWAY, GetAway::TYPE, true}, // backs away, walking
		{3.6f, Follow::MOVING_AWAY, GetAway::TYPE, true}, // r² 12.96
		{13.0f, Follow::MOVING_CLOSER, GetTo::TYPE, false}, // jumped away
		{-2.0f, Follow::MOVING_AWAY, GetAway::TYPE, true},
		{-3.7f, Follow::STANDING_STILL, 0, false},	 // r² 13.69
		{-4.0f, Follow::STANDING_STILL, 0, false},
	};
	for (const Step& rxStep : axSteps)
	{
		const bool bStops = rxStep.m_uState == Follow::STANDING_STILL && pxFollow->m_eState != Follow::STANDING_STILL &&
							pxFollow->m_eState != Follow::UNSET;
		m_pxSelf->SetOrientation(Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1)); // facing +Z
		PutLeader(rxStep.m_fLeaderX);
		Tick(pxFollow);
		SCOPED_TRACE(rxStep.m_fLeaderX);
		EXPECT_EQ(pxFollow->m_eState, rxStep.m_uState);
		ASSERT_EQ(ChildType(pxFollow), rxStep.m_uChild);
		EXPECT_EQ(PoolInUse(), rxStep.m_uChild ? 2 : 1) << "one walker at most";
		if (rxStep.m_uChild == GetTo::TYPE)
		{
			EXPECT_EQ(static_cast<GetTo*>(pxFollow->m_pxChild)->IsWalkDontRun(), rxStep.m_bWalk);
			EXPECT_EQ(static_cast<GetTo*>(pxFollow->m_pxChild)->m_uTargetGuid, kuLeader);
		}
		if (rxStep.m_uChild == GetAway::TYPE)
		{
			EXPECT_EQ(static_cast<GetAway*>(pxFollow->m_pxChild)->IsWalkDontRun(), rxStep.m_bWalk);
		}
		if (rxStep.m_uState == Follow::STANDING_STILL && &rxStep != axSteps) // unset becomes standing quietly
		{
			EXPECT_EQ(Brain().m_uCodeAnimFlags, Quor_Project_Brain::kuCodeAnimIdle);
		}
		if (bStops) // turned from +Z towards the leader, on the x axis
		{
			EXPECT_GT(Facing().x * rxStep.m_fLeaderX, 0.1f);
		}
	}
}

// A walker that cannot be made (there is no waypoint graph) leaves the character standing, and each
// update tries again; when the leader is gone the behaviour ends in error with
// its walker still linked, which goes when the behaviour is deactivated.
TEST_F(Quor_Follow, NoWalkerKeepsItStandingAndALostLeaderEndsInError)
{
	Follow* pxFollow = StartFollowing(kuLeader);
	m_pxGraph.reset();
	PutLeader(15.0f);
	for (int i = 0; i < 2; ++i)
	{
		Tick(pxFollow);
		EXPECT_EQ(pxFollow->m_eState, Follow::STANDING_STILL);
		EXPECT_EQ(PoolInUse(), 1);
	}
	LineOfWaypoints();
	Tick(pxFollow);
	ASSERT_EQ(pxFollow->m_eState, Follow::MOVING_CLOSER);
	EXPECT_EQ(PoolInUse(), 2);

	pxFollow->m_uActorToFollowGuid = 777;
	Tick(pxFollow);
	EXPECT_TRUE(pxFollow->IsFinished());
	EXPECT_TRUE(pxFollow->IsInError());
	EXPECT_EQ(ChildType(pxFollow), GetTo::TYPE) << "still linked";
	Destroy(pxFollow);
	EXPECT_EQ(PoolInUse(), 0);

	EXPECT_EQ(Make<Follow>(Follow::TYPE)->m_uActorToFollowGuid, 999u);
	EXPECT_FALSE(m_bLastActivated) << "nobody to follow";
}

// The reset stands the character still with the flags cleared; the debug texts name the states.
TEST_F(Quor_Follow, ResetStandsStillAndTheDebugTextsNameTheStates)
{
	Follow* pxFollow = StartFollowing(kuLeader);
	PutLeader(20.0f);
	Tick(pxFollow);
	ASSERT_EQ(pxFollow->m_eState, Follow::MOVING_CLOSER);
	EXPECT_STREQ(pxFollow->GetDebugState(), "Moving Closer");
	pxFollow->SetInError(true);
	pxFollow->ResetState();
	EXPECT_EQ(pxFollow->m_eState, Follow::STANDING_STILL);
	EXPECT_EQ(pxFollow->m_pxChild, nullptr);
	EXPECT_FALSE(pxFollow->IsInError());
	EXPECT_STREQ(pxFollow->GetDebugState(), "Standing Still");
	EXPECT_STREQ(pxFollow->GetDebugTypeName(), "Follow Actor");
	pxFollow->m_eState = Follow::MOVING_AWAY;
	EXPECT_STREQ(pxFollow->GetDebugState(), "Moving Away");
	pxFollow->m_eState = Follow::UNSET;
	EXPECT_STREQ(pxFollow->GetDebugState(), "Unset");
}
