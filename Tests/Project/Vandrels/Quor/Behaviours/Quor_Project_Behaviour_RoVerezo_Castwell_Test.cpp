// RoVerezo's patrol and flight over a guard zone of three linked points on the character's wide
// waypoint (with a second one far off to run to), with playable characters placed about it: the characters it lists at activation, the
// strict 5 m at which it runs and from whom, no second flight while one runs, the waits the zone
// gives, the points it holds and frees, and a state that has lost its child. Then Castwell's idle.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Project/Vandrels/Game/Independent/Entity/Locations/Vand_ServerNode_OrientedNode.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Castwell.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_RoVerezo.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetAwayFromPosition.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToNewGuardPoint.h"
#include "Tests/Project/Vandrels/Quor/Behaviours/Quor_BehaviourTest.h"

namespace
{
typedef Quor_Project_Behaviour_RoVerezo RoVerezo;
typedef Quor_Project_Behaviour_Castwell Castwell;
typedef Quor_Project_Behaviour_Shared_GetToNewGuardPoint Walker;
typedef Quor_Project_Behaviour_Shared_GetAwayFromPosition Flight;
typedef Kelvo_Vector_3 V;

class Quor_RoVerezo : public Quor_BehaviourTest
{
protected:
	void SetUp() override
	{
		Quor_BehaviourTest::SetUp();
		m_xSeeded = Kelvo_Random::s_xSeededGenerator;
		// The character's waypoint round the points, and one 60 m off where a flight can end.
		m_pxGraph.reset();
		m_pxGraph = std::make_unique<Test_NavGraph>(
			std::vector<Test_NavGraph::Waypoint>{{{0, 0, 0}, {1}, 25.0f}, {{0, 0, -60}, {0}, 25.0f}}, 25.0f);
		// Points 11 to 13, 4 m from the character's start; a ring 11, 12, 13.
		const V axAt[] = {{0, 0, 4}, {4, 0, 0}, {-4, 0, 0}};
		for (u32 i = 0; i < 3; ++i)
		{
			auto* pxPoint = new Vand_ServerNode_OrientedNode(11 + i);
			pxPoint->m_xPosition = axAt[i];
			pxPoint->m_iNumLinkedGuardpoints = 1;
			pxPoint->m_puLinkedGuardpointGuids = new u32[1]{11 + (i + 1) % 3};
			m_apxPoints.push_back(pxPoint);
		}
		m_pxZone = new Vand_ServerNode_GuardZone(20);
		m_pxZone->m_puGuardPointGuids = new u32[3]{11, 12, 13};
		m_pxZone->m_iNumGuardPoints = 3;
		m_pxZone->m_fRadius = 10.0f;
		m_pxZone->m_fMinWaitTime = 2.0f;
		m_pxZone->m_fMaxWaitTime = 2.0f;
		Brain().m_uCurrentGuardZone = 20;
	}
	void TearDown() override
	{
		Quor_BehaviourTest::TearDown();
		Kelvo_Random::s_xSeededGenerator = m_xSeeded;
	}
	Vand_ServerNode_OrientedNode& Point(u32 uGuid) const { return *m_apxPoints[uGuid - 11]; }
	static Walker* WalkerOf(const RoVerezo* px) { return static_cast<Walker*>(Quor_Behaviour::GetChildWithType(px, Walker::TYPE, false)); }
	static Flight* FlightOf(const RoVerezo* px) { return static_cast<Flight*>(Quor_Behaviour::GetChildWithType(px, Flight::TYPE, false)); }
	// Ticks until it waits at a point, the character put at each point its walker claims.
	void WalkToClaimedPoint(RoVerezo* px)
	{
		for (int i = 0; i < 20 && px->m_eState != RoVerezo::AT_GP; ++i)
		{
			if (const Walker* pxWalker = WalkerOf(px))
				PutSelf(Point(pxWalker->m_uCurrentGuardPoint).m_xPosition);
			Tick(px);
		}
		ASSERT_EQ(px->m_eState, RoVerezo::AT_GP);
	}

	Kelvo_RandomGenerator m_xSeeded;
	std::vector<Vand_ServerNode_OrientedNode*> m_apxPoints;
	Vand_ServerNode_GuardZone* m_pxZone = nullptr;
};
} // namespace

// Without a guard zone it cannot be activated. With one it takes the zone's waits and lists the
// playable characters present, at most four; other characters, and one that comes later, are not
// listed, and entries left over stay 999.
TEST_F(Quor_RoVerezo, ActivationListsThePlayableCharactersPresent)
{
	Brain().m_uCurrentGuardZone = 999;
	Make<RoVerezo>(RoVerezo::TYPE);
	EXPECT_FALSE(m_bLastActivated);
	Brain().m_uCurrentGuardZone = 20;

	MakeActor(310, VAND_CHARACTER_TYPE_TOVIK, V(20, 0, 0));
	MakeActor(311, VAND_CHARACTER_TYPE_HALDA, V(20, 0, 2));
	RoVerezo* pxTwo = Make<RoVerezo>(RoVerezo::TYPE);
	ASSERT_TRUE(m_bLastActivated);
	EXPECT_EQ(pxTwo->m_fMinWaitTime, 2.0f);
	EXPECT_EQ(pxTwo->m_fMaxWaitTime, 2.0f);
	std::vector<u32> auListed(pxTwo->m_auPlayerCharacterGuids, pxTwo->m_auPlayerCharacterGuids + 4);
	std::sort(auListed.begin(), auListed.begin() + 2);
	EXPECT_EQ(auListed, (std::vector<u32>{310, 311, 999, 999}));

	for (u32 uGuid : {312u, 313u, 314u})
		MakeActor(uGuid, VAND_CHARACTER_TYPE(uGuid - 310), V(20, 0, f32(uGuid - 310)));
	EXPECT_EQ(pxTwo->m_auPlayerCharacterGuids[2], 999u) << "filled once, at activation";
	RoVerezo* pxFull = Make<RoVerezo>(RoVerezo::TYPE);
	u32 uListed = 0;
	for (u32 uGuid : pxFull->m_auPlayerCharacterGuids)
		uListed += uGuid >= 310 && uGuid <= 314;
	EXPECT_EQ(uListed, 4u) << "five playable characters, four listed";
}

// A listed character 4.9 m away makes it run (a flight child away from where the character stands,
// the state RUNNING_AWAY); one at 5.0 m does not, and it starts its patrol instead.
TEST_F(Quor_RoVerezo, ItRunsFromACharacterWithinFiveMetresOnly)
{
	const struct
	{
		f32 m_fDistance;
		bool m_bRuns;
	} axCases[] = {{4.9f, true}, {5.0f, false}};
	u32 uGuid = 320;
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_fDistance);
		PutSelf(V(0, 0, 0));
		Vand_ServerEntity_Actor* pxTovik = MakeActor(uGuid++, VAND_CHARACTER_TYPE_TOVIK, V(c.m_fDistance, 0, 0));
		RoVerezo* px = Make<RoVerezo>(RoVerezo::TYPE);
		ASSERT_TRUE(m_bLastActivated);
		Tick(px);
		if (c.m_bRuns)
		{
			EXPECT_EQ(px->m_eState, RoVerezo::RUNNING_AWAY);
			ASSERT_NE(FlightOf(px), nullptr);
			EXPECT_EQ(FlightOf(px)->m_xAwayFromPosition, pxTovik->GetPosition());
			EXPECT_EQ(FlightOf(px)->m_fRange, 15.0f);
			EXPECT_EQ(WalkerOf(px), nullptr);
		}
		else
		{
			EXPECT_EQ(px->m_eState, RoVerezo::HEADING_TO_NEW_GP);
			EXPECT_EQ(FlightOf(px), nullptr);
		}
		pxTovik->SetPosition(V(50, 0, 50));
	}
}

// Two listed characters within range: it runs from the earlier one in its list. While that flight
// runs no other starts, whoever comes near; once it has finished the patrol starts over, and a
// character still near starts a new flight on the next update.
TEST_F(Quor_RoVerezo, ItRunsFromTheFirstListedAndStartsNoSecondFlight)
{
	MakeActor(330, VAND_CHARACTER_TYPE_TOVIK, V(3, 0, 0));
	MakeActor(331, VAND_CHARACTER_TYPE_JORV, V(0, 0, 3));
	RoVerezo* px = Make<RoVerezo>(RoVerezo::TYPE);
	ASSERT_TRUE(m_bLastActivated);
	const Vand_ServerEntity_Actor* pxFirst = Vand_ServerEntity_Actor::FindEntity(px->m_auPlayerCharacterGuids[0]);
	ASSERT_NE(pxFirst, nullptr);
	Tick(px);
	ASSERT_EQ(px->m_eState, RoVerezo::RUNNING_AWAY);
	Flight* pxFlight = FlightOf(px);
	ASSERT_NE(pxFlight, nullptr);
	EXPECT_EQ(pxFlight->m_xAwayFromPosition, pxFirst->GetPosition());

	for (int i = 0; i < 5; ++i)
	{
		Tick(px);
		ASSERT_EQ(px->m_eState, RoVerezo::RUNNING_AWAY);
		ASSERT_EQ(FlightOf(px), pxFlight) << "the same flight";
	}
	pxFlight->SetFinished(true);
	Tick(px);
	EXPECT_EQ(px->m_eState, RoVerezo::UNSET);
	EXPECT_EQ(FlightOf(px), nullptr);
	Tick(px);
	EXPECT_EQ(px->m_eState, RoVerezo::RUNNING_AWAY) << "still near: a new flight";
}

// A zone whose waits are both 2.0 gives a wait of exactly 2.0: it stands at the point, holding it,
// until 2.0 s have passed, then frees it and walks on; a flight from the point frees it too.
TEST_F(Quor_RoVerezo, AZoneOfEqualWaitsGivesExactlyThatWait)
{
	RoVerezo* px = Make<RoVerezo>(RoVerezo::TYPE);
	ASSERT_TRUE(m_bLastActivated);
	WalkToClaimedPoint(px);
	const u32 uAt = px->m_uCurrentGuardPoint;
	EXPECT_EQ(px->m_fWaitTime, 2.0f);
	EXPECT_TRUE(Point(uAt).IsOccupied());
	for (int i = 0; i < 19; ++i)
	{
		Tick(px, 0.1f);
		ASSERT_EQ(px->m_eState, RoVerezo::AT_GP) << i;
	}
	px->m_fStateTimer = 1.75f; // the ticks' sum drifts from 1.9; the test steps to 2.0 exactly
	Tick(px, 0.25f);
	EXPECT_EQ(px->m_eState, RoVerezo::UNSET);
	EXPECT_FALSE(Point(uAt).IsOccupied());
	Tick(px);
	ASSERT_EQ(px->m_eState, RoVerezo::HEADING_TO_NEW_GP);
	EXPECT_EQ(px->m_uPreviousGuardPoint, uAt);

	WalkToClaimedPoint(px);
	const u32 uNext = px->m_uCurrentGuardPoint;
	ASSERT_TRUE(Point(uNext).IsOccupied());
	MakeActor(340, VAND_CHARACTER_TYPE_WENN, Point(uNext).m_xPosition + V(1, 0, 0));
	px->m_auPlayerCharacterGuids[0] = 340;
	Tick(px);
	EXPECT_EQ(px->m_eState, RoVerezo::RUNNING_AWAY);
	EXPECT_FALSE(Point(uNext).IsOccupied()) << "left when it runs";
}

// A state that has lost its child goes back to UNSET and makes one again, where it would otherwise
// wait for ever; a reset at a point frees the point and clears finished and error.
TEST_F(Quor_RoVerezo, AStateWithoutItsChildStartsOverAndAResetFreesThePoint)
{
	RoVerezo* px = Make<RoVerezo>(RoVerezo::TYPE);
	ASSERT_TRUE(m_bLastActivated);
	Tick(px);
	ASSERT_EQ(px->m_eState, RoVerezo::HEADING_TO_NEW_GP);
	px->DestroyChildWithType(Walker::TYPE);
	Tick(px);
	EXPECT_EQ(px->m_eState, RoVerezo::UNSET);
	Tick(px);
	EXPECT_EQ(px->m_eState, RoVerezo::HEADING_TO_NEW_GP);
	EXPECT_NE(WalkerOf(px), nullptr);

	MakeActor(350, VAND_CHARACTER_TYPE_TOVIK, V(50, 0, 50));
	px->m_auPlayerCharacterGuids[0] = 350;
	Vand_ServerEntity_Actor::FindEntity(350)->SetPosition(m_pxSelf->GetPosition() + V(1, 0, 0));
	Tick(px);
	ASSERT_EQ(px->m_eState, RoVerezo::RUNNING_AWAY);
	Vand_ServerEntity_Actor::FindEntity(350)->SetPosition(V(50, 0, 50));
	px->DestroyChildWithType(Flight::TYPE);
	Tick(px);
	EXPECT_EQ(px->m_eState, RoVerezo::UNSET);

	WalkToClaimedPoint(px);
	const u32 uAt = px->m_uCurrentGuardPoint;
	ASSERT_TRUE(Point(uAt).IsOccupied());
	px->SetFinished(true);
	px->SetInError(true);
	px->ResetState();
	EXPECT_EQ(px->m_eState, RoVerezo::UNSET);
	EXPECT_FALSE(Point(uAt).IsOccupied());
	EXPECT_FALSE(px->IsFinished());
	EXPECT_FALSE(px->IsInError());
	EXPECT_STREQ(px->GetDebugTypeName(), "Le French");
	EXPECT_STREQ(px->GetDebugState(), "UNSET");
}

// Castwell stands in its idle every frame (the animation asked of the character, standing, code
// flag 0x100), takes message 32800 only, and never finishes unless its state is one it does not know,
// which ends it with its state, step and timer back to 0.
TEST_F(Quor_RoVerezo, CastwellStandsInItsIdle)
{
	Castwell* px = Make<Castwell>(Castwell::TYPE);
	ASSERT_NE(px, nullptr);
	ASSERT_TRUE(m_bLastActivated);
	for (int i = 0; i < 3; ++i)
	{
		Brain().m_uCodeAnimFlags = 0x4;
		Tick(px);
		EXPECT_EQ(m_pxSelf->m_uAnimToPlay, 0x8493A5FFu);
		EXPECT_EQ(Brain().m_uCodeAnimFlags, 0x100u);
		EXPECT_FALSE(px->IsFinished());
	}
	EXPECT_NEAR(px->m_fInStateTimer, 0.3f, 1e-5f);
	EXPECT_STREQ(px->GetDebugState(), "Unset");

	Kelvo_Message* pxAI = Kelvo_Network::CreateMessage(32800, 0, 0, nullptr);
	Kelvo_Message* pxOther = Kelvo_Network::CreateMessage(32801, 0, 0, nullptr);
	EXPECT_TRUE(px->HandleMessage(pxAI));
	EXPECT_FALSE(px->HandleMessage(pxOther));
	Kelvo_Network::DestroyMessage(pxAI);
	Kelvo_Network::DestroyMessage(pxOther);

	px->m_eState = Castwell::CWS_MAX;
	px->m_uSubState = 3;
	Tick(px);
	EXPECT_TRUE(px->IsFinished());
	EXPECT_EQ(px->m_eState, Castwell::CWS_UNSET);
	EXPECT_EQ(px->m_uSubState, 0u);
	EXPECT_EQ(px->m_fInStateTimer, 0.0f);
}
