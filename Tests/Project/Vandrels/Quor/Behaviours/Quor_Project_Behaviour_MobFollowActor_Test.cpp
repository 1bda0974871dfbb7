// The mob member's follow on a line of waypoints 3 m apart on the x axis: the character (a mob member
// at the origin, moved only by the test) follows actor 302 with the band it drew when made, and drifts
// towards the mob's centre, which the test sets.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_MobFollowActor.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Route_Manager.h"
#include "Tests/Project/Vandrels/Quor/Behaviours/Quor_BehaviourTest.h"

namespace
{
typedef Quor_Project_Behaviour_MobFollowActor MobFollow;
typedef Quor_Project_Behaviour_Shared_GetToPosition GetTo;
constexpr u32 kuLeader_ProjectBehaviourMobFollowActor = 302;

class Quor_MobFollow : public Quor_BehaviourTest
{
protected:
	void SetUp() override
	{
		Quor_BehaviourTest::SetUp();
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
		m_pxSelf->SetIsInMob(true);
		m_xSavedCentre = Quor_Project_Route_Manager::s_xMobCentre;
	}
	void TearDown() override
	{
		Quor_Project_Route_Manager::s_xMobCentre = m_xSavedCentre;
		Quor_BehaviourTest::TearDown();
	}
	MobFollow* StartFollowing()
	{
		const std::vector<u8> aucPayload = {0, 0, 0, 0, 0, 0, 0x03, 0xFE, 0, 0, u8(kuLeader_ProjectBehaviourMobFollowActor >> 8), u8(kuLeader_ProjectBehaviourMobFollowActor), 0, 0, 0, 0};
		return Make<MobFollow>(MobFollow::TYPE, true, Quor_Project_Brain::MSG_CREATE_BEHAVIOUR, aucPayload);
	}
	static void PutLeader(f32 fX) { Actor(kuLeader_ProjectBehaviourMobFollowActor).SetPosition(Kelvo_Vector_3(fX, 0, 0)); }
	static void PutCentre(f32 fX) { Quor_Project_Route_Manager::s_xMobCentre = Kelvo_Vector_3(fX, 0, 0); }
	static int Children(const Quor_Behaviour* pxBehaviour)
	{
		int iCount = 0;
		for (const Quor_Behaviour* pxChild = pxBehaviour->m_pxChild; pxChild; pxChild = pxChild->m_pxSibling)
			++iCount;
		return iCount;
	}

	Kelvo_Vector_3 m_xSavedCentre;
};
} // namespace

// Each member draws its own band from the shared generator when made (largest, smallest, good, in
// that order); two members made one after the other stand at different distances.
TEST_F(Quor_MobFollow, EachMemberDrawsItsOwnBand)
{
	Kelvo_RandomGenerator xDraws = Kelvo_Random::s_xSharedGenerator;
	MobFollow* apxMembers[2] = {Make<MobFollow>(MobFollow::TYPE, false), Make<MobFollow>(MobFollow::TYPE, false)};
	for (MobFollow* pxMember : apxMembers)
	{
		ASSERT_NE(pxMember, nullptr);
		EXPECT_EQ(pxMember->m_fMaxDistanceSq, 64.0f + 80.0f * xDraws.NextUnit());
		EXPECT_EQ(pxMember->m_fMinDistanceSq, 4.0f + 12.0f * xDraws.NextUnit());
		EXPECT_EQ(pxMember->m_fGoodDistanceSq, 20.0f + 36.0f * xDraws.NextUnit());
		EXPECT_EQ(pxMember->m_fWalkingBufferDistanceSq, 25.0f);
		EXPECT_EQ(pxMember->m_eMobState, MobFollow::MOB_UNSET);
		EXPECT_STREQ(pxMember->GetDebugTypeName(), "Mob Follow Actor");
	}
	EXPECT_NE(apxMembers[0]->m_fGoodDistanceSq, apxMembers[1]->m_fGoodDistanceSq);
	EXPECT_NE(apxMembers[0]->m_fMaxDistanceSq, apxMembers[1]->m_fMaxDistanceSq);
}

// Standing in its band more than 6 m from the centre, the member walks (never runs) towards the
// centre; the walk stops after 3 s though it has not arrived, and the next update starts another.
// A member that arrives within the drawn distance stops; within 6 m it faces the leader instead.
TEST_F(Quor_MobFollow, TheWalkToTheCentreStopsOnArrivalOrAfterThreeSeconds)
{
	MobFollow* pxFollow = StartFollowing();
	ASSERT_TRUE(m_bLastActivated);
	PutLeader(5.0f); // r² 25: inside every band
	PutCentre(-12.0f);
	pxFollow->DoUpdate(0.1f); // the walker's own frame (turning on the spot) would stand it again
	EXPECT_EQ(Brain().m_uCodeAnimFlags & Quor_Project_Brain::kuCodeAnimMobIdle, 0u) << "the mob stance is left";
	pxFollow->DoPerFrameUpdate(0.1f);
	ASSERT_EQ(pxFollow->m_eMobState, MobFollow::WALKING_TO_MOB_CENTRE);
	EXPECT_EQ(pxFollow->m_eState, MobFollow::STANDING_STILL);
	ASSERT_NE(pxFollow->m_pxWalkToMobCentreBehaviour, nullptr);
	EXPECT_EQ(pxFollow->m_pxChild, pxFollow->m_pxWalkToMobCentreBehaviour);
	EXPECT_TRUE(pxFollow->m_pxWalkToMobCentreBehaviour->IsWalkDontRun());
	EXPECT_EQ(pxFollow->m_pxWalkToMobCentreBehaviour->m_xFinalDestination.x, -12.0f);
	EXPECT_GE(pxFollow->m_fIdealDistanceFromMobCentre, 1.0f);
	EXPECT_LT(pxFollow->m_fIdealDistanceFromMobCentre, 36.0f);
	EXPECT_STREQ(pxFollow->GetDebugState(), "Moving to Mob Centre");

	int iTicks = 1;
	while (pxFollow->m_eMobState == MobFollow::WALKING_TO_MOB_CENTRE && iTicks < 100)
	{
		Tick(pxFollow);
		++iTicks;
	}
	EXPECT_GE(iTicks, 30);
	EXPECT_LE(iTicks, 32) << "3 s of 0.1 s updates";
	EXPECT_EQ(pxFollow->m_pxChild, nullptr);
	EXPECT_EQ(PoolInUse(), 1);
	Tick(pxFollow);
	EXPECT_EQ(pxFollow->m_eMobState, MobFollow::WALKING_TO_MOB_CENTRE) << "another walk";

	PutSelf(Kelvo_Vector_3(-12.0f, 0.0f, 0.5f)); // arrived (the leader now 17 m away is left alone)
	PutLeader(-7.0f);
	Tick(pxFollow);
	EXPECT_EQ(pxFollow->m_eMobState, MobFollow::MOB_UNSET);
	EXPECT_EQ(PoolInUse(), 1);
	EXPECT_STREQ(pxFollow->GetDebugState(), "Standing Still");

	m_pxSelf->SetOrientation(Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1)); // facing +Z
	Tick(pxFollow);
	EXPECT_EQ(pxFollow->m_eMobState, MobFollow::MOB_UNSET) << "within 6 m of the centre";
	EXPECT_GT(Facing().x, 0.1f) << "turned towards the leader";
}

// When the leader runs off beyond the largest distance during a walk, the follow's own walker (after
// the leader, running) replaces the walk to the centre; a reset drops the walk too.
TEST_F(Quor_MobFollow, TheLeaderRunningOffReplacesTheWalk)
{
	MobFollow* pxFollow = StartFollowing();
	PutLeader(5.0f);
	PutCentre(-12.0f);
	Tick(pxFollow);
	ASSERT_EQ(pxFollow->m_eMobState, MobFollow::WALKING_TO_MOB_CENTRE);
	PutLeader(13.0f); // r² 169, beyond the largest band
	Tick(pxFollow);
	EXPECT_EQ(pxFollow->m_eMobState, MobFollow::MOB_UNSET);
	EXPECT_EQ(pxFollow->m_eState, MobFollow::MOVING_CLOSER);
	EXPECT_EQ(pxFollow->m_pxWalkToMobCentreBehaviour, nullptr);
	ASSERT_EQ(Children(pxFollow), 1);
	const auto* pxWalker = static_cast<const GetTo*>(pxFollow->m_pxChild);
	EXPECT_EQ(pxWalker->m_uTargetGuid, kuLeader_ProjectBehaviourMobFollowActor);
	EXPECT_FALSE(pxWalker->IsWalkDontRun());
	EXPECT_EQ(PoolInUse(), 2);

	PutLeader(5.0f);
	Tick(pxFollow); // stops by the leader, then walks to the centre again
	ASSERT_EQ(pxFollow->m_eMobState, MobFollow::WALKING_TO_MOB_CENTRE);
	pxFollow->ResetState();
	EXPECT_EQ(pxFollow->m_eMobState, MobFollow::MOB_UNSET);
	EXPECT_EQ(pxFollow->m_eState, MobFollow::STANDING_STILL);
	EXPECT_EQ(pxFollow->m_pxChild, nullptr);
	EXPECT_EQ(PoolInUse(), 1);
}

// Message 32827 hands a new leader to the first mob follow on the stack, looking from the top down,
// also when an order lies above it.
TEST_F(Quor_MobFollow, ANewLeaderReachesTheFollowUnderAnOrder)
{
	Quor_Behaviour* pxFollow = Brain().CreateBehaviour(MobFollow::TYPE, nullptr);
	static_cast<MobFollow*>(pxFollow)->m_uActorToFollowGuid = kuLeader_ProjectBehaviourMobFollowActor;
	ASSERT_TRUE(Brain().PushBehaviour(pxFollow));
	Actor(301).SetPosition(Kelvo_Vector_3(1.0f, 0.0f, 0.0f));
	ASSERT_TRUE(Brain().HandleMobOrder(301));
	ASSERT_NE(Brain().m_pxFirstBehaviour, pxFollow);
	const std::vector<u8> aucPayload = {0, 0, 0, 0, 0, 0, 0x03, 0xFE, 0, 0, 0x01, 0x2F, 0, 0, 0, 0}; // 303
	Kelvo_Message* pxMessage = Kelvo_Network::CreateMessage(Quor_Project_Brain::MSG_MOB_FOLLOW_ACTOR, u32(aucPayload.size()), 0, nullptr);
	std::memcpy(pxMessage->GetData(), aucPayload.data(), aucPayload.size());
	EXPECT_TRUE(Brain().HandleMessage(pxMessage));
	Kelvo_Network::DestroyMessage(pxMessage);
	EXPECT_EQ(static_cast<MobFollow*>(pxFollow)->m_uActorToFollowGuid, 303u);
	Brain().DestroyAllBehaviours();
}
