// A mob member's orders: the character (300, a member of the mob at the origin, moved only by the
// test) ordered at the enemy 301 or at a mob target object 4100 whose slot is beside it; the mob's
// walker replacing a blocked destination waypoint; and the follow's self-order when it is hit.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Physics/Kelvo_Physics_MovementQuery.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ServerEntity_DestructibleObject.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_MobAction.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_MobFollowActor.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_MobGetTo.h"
#include "Tests/Project/Vandrels/Quor/Behaviours/Quor_BehaviourTest.h"

namespace
{
typedef Quor_Project_Behaviour_MobAction MobAction;
typedef Quor_Project_Behaviour_MobGetTo MobGetTo;
typedef Vand_ServerEntity_DestructibleObject Destructible;
typedef Vand_ServerActor_NPC NPC;
constexpr u32 kuEnemy = 301;
constexpr u32 kuObject = 4100;

class Quor_MobAction : public Quor_BehaviourTest
{
protected:
	void SetUp() override
	{
		Quor_BehaviourTest::SetUp();
		m_pxSelf->JoinMob();
		m_pfnSavedSweep = Quor_Project_Behaviour_Shared_GetToPosition::s_pfnSweep;
		Quor_Project_Behaviour_Shared_GetToPosition::s_pfnSweep = ClearUnlessBlocked;
		s_afWalls.clear();
	}
	void TearDown() override
	{
		Brain().DestroyAllBehaviours();
		Quor_Project_Behaviour_Shared_GetToPosition::s_pfnSweep = m_pfnSavedSweep;
		delete m_pxObject;
		Quor_BehaviourTest::TearDown();
	}
	static std::vector<u8> Order(u32 uGuid)
	{
		return {0, 0, 0, 0, 0, 0, 0x03, 0xF5, u8(uGuid >> 24), u8(uGuid >> 16), u8(uGuid >> 8), u8(uGuid), 0, 0, 0, 0};
	}
	MobAction* MakeOrder(u32 uGuid) { return Make<MobAction>(MobAction::TYPE, true, Quor_Project_Brain::MSG_CREATE_BEHAVIOUR, Order(uGuid)); }
	// A mob target of the kind with 50 of 100 health and two slots, the first 1 m from the character.
	Destructible* MakeObject(u32 uKind)
	{
		delete m_pxObject;
		m_pxObject = new Destructible(kuObject);
		m_pxObject->m_fHealth = 50.0f;
		m_pxObject->m_fInitialHealth = 100.0f;
		m_pxObject->m_uMobTargetType = uKind;
		m_pxObject->SetPosition(Kelvo_Vector_3(2.0f, 0.0f, 0.0f));
		m_pxObject->m_uNumberOfMobAttractors = 2;
		m_pxObject->m_pxMobAttractor = new Vand_MobAttractor[2];
		m_pxObject->m_pxMobAttractor[0].m_xPosition = Kelvo_Vector_3(1.0f, 0.0f, 0.0f);
		m_pxObject->m_pxMobAttractor[1].m_xPosition = Kelvo_Vector_3(3.0f, 0.0f, 0.0f);
		return m_pxObject;
	}
	// A straight sweep ends where it was headed, unless it crosses a wall at one of s_afWalls' x.
	static Kelvo_Vector_3 ClearUnlessBlocked(const Kelvo_Physics_MovementQuery& rxQuery)
	{
		const Kelvo_Vector_3 xStart = rxQuery.GetStartPosition().ToVector3();
		const Kelvo_Vector_3 xEnd = (rxQuery.GetStartPosition() + rxQuery.GetDisplacement()).ToVector3();
		for (f32 fWall : s_afWalls)
			if ((xStart.x - fWall) * (xEnd.x - fWall) < 0.0f)
				return xStart;
		return xEnd;
	}
	bool Requested(u32 uBit) const { return m_pxSelf->HasNPCFlag(uBit); }

	static inline std::vector<f32> s_afWalls;
	Destructible* m_pxObject = nullptr;
	Quor_Project_Behaviour_Shared_GetToPosition::SweepFn m_pfnSavedSweep = nullptr;
};
} // namespace

// At the object's slot the member works at once by the object's kind: swings (0x20 attacking, 0x40
// building and repairing) every 0.4 s with the stance (0x10) between, the request bits its twin
// mirrors, no animation movement. A repair ends at full health, an attack or a build only when the
// object is destroyed, a wait only when the object recalls the mob; the member keeps its slot till
// then.
TEST_F(Quor_MobAction, TheWorkAtAnObjectAndWhatEndsIt)
{
	const struct
	{
		u32 m_uKind;
		u32 m_uState;
		u32 m_uRequests;
		u32 m_uSwing; // 0: none
		const char* m_szEnd; // "full health", "destroyed" or "recalled"
	} axCases[] = {
		{0, MobAction::ATTACKING_OBJECT, NPC::kuMobAttackRequested, Quor_Project_Brain::kuCodeAnimSwing, "destroyed"},
		{1, MobAction::BUILDING_OBJECT, NPC::kuMobAttackRequested | NPC::kuMobBuildRequested, MobAction::kuCodeAnimBuildSwing, "destroyed"},
		{3, MobAction::REPAIRING_OBJECT, NPC::kuMobAttackRequested | NPC::kuMobBuildRequested, MobAction::kuCodeAnimBuildSwing,
		 "full health"},
		{2, MobAction::WAIT_AT_OBJECT, NPC::kuMobWaitRequested, 0, "recalled"},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_uKind);
		Destructible* pxObject = MakeObject(rxCase.m_uKind);
		MobAction* pxAction = MakeOrder(kuObject);
		ASSERT_TRUE(m_bLastActivated);
		EXPECT_TRUE(pxAction->m_bAttackingNonActor);
		EXPECT_EQ(Brain().GetCurrentTargetGuid(), kuObject);
		EXPECT_EQ(pxAction->m_eState, rxCase.m_uState);
		EXPECT_EQ(m_pxSelf->m_uNPCFlags & NPC::kuMobRequests, rxCase.m_uRequests);
		EXPECT_FALSE(Brain().HasBrainFlag(Quor_Project_Brain::kuUseAnimMovement));
		EXPECT_NE(pxObject->GetMyAttractorPosition(kuSelf), nullptr);

		u32 uSwings = 0;
		for (int i = 0; i < 20; ++i)
		{
			Tick(pxAction);
			if (rxCase.m_uSwing && (Brain().m_uCodeAnimFlags & rxCase.m_uSwing))
			{
				++uSwings;
				EXPECT_EQ(Brain().m_uCodeAnimFlags & Quor_Project_Brain::kuCodeAnimMobIdle, 0u);
			}
		}
		EXPECT_FALSE(pxAction->IsFinished());
		if (rxCase.m_uSwing)
		{
			EXPECT_GE(uSwings, 4u) << "one swing every 0.4 s";
			EXPECT_LE(uSwings, 5u);
		}
		else
		{
			EXPECT_EQ(Brain().m_uCodeAnimFlags, Quor_Project_Brain::kuCodeAnimMobIdle);
		}
		EXPECT_EQ(pxObject->m_uNumberOfOccupiedMobAttractors, 1u) << "arrived";

		pxObject->m_fHealth = 100.0f;
		Tick(pxAction);
		EXPECT_EQ(pxAction->IsFinished(), std::string(rxCase.m_szEnd) == "full health");
		if (std::string(rxCase.m_szEnd) == "recalled")
		{
			EXPECT_NE(pxObject->GetMyAttractorPosition(kuSelf), nullptr) << "the slot is kept while waiting";
			pxObject->RecallMobMembers();
			Tick(pxAction);
			EXPECT_TRUE(pxAction->IsFinished());
		}
		if (std::string(rxCase.m_szEnd) == "destroyed")
		{
			pxObject->m_fHealth = 0.0f;
			Tick(pxAction);
			EXPECT_TRUE(pxAction->IsFinished());
		}
		EXPECT_FALSE(pxAction->IsInError());
		Destroy(pxAction);
		EXPECT_EQ(m_pxSelf->m_uNPCFlags & NPC::kuMobRequests, 0u);
		EXPECT_EQ(pxObject->GetMyAttractorPosition(kuSelf), nullptr) << "the slot given up";
		EXPECT_EQ(Brain().GetCurrentTargetGuid(), 999u);
		EXPECT_TRUE(Brain().HasBrainFlag(Quor_Project_Brain::kuUseAnimMovement));
		EXPECT_FALSE(Brain().HasBrainFlag(Quor_Project_Brain::kuMobAttackingNonActor));
	}
}

// An actor target: a missing one ends the order in error, a dead one ends it plainly (neither starts);
// a live enemy within 2 m is struck once a second, and its death ends the order. The brain refuses a
// second order for the target it already has; a new order hands a running action the new target.
TEST_F(Quor_MobAction, ActorTargetsMissingDeadAndFought)
{
	MobAction* pxMissing = MakeOrder(777);
	EXPECT_FALSE(m_bLastActivated);
	EXPECT_TRUE(pxMissing->IsFinished());
	EXPECT_TRUE(pxMissing->IsInError());

	Actor(kuEnemy).m_fHealth = 0.0f;
	MobAction* pxDead = MakeOrder(kuEnemy);
	EXPECT_FALSE(m_bLastActivated);
	EXPECT_TRUE(pxDead->IsFinished());
	EXPECT_FALSE(pxDead->IsInError());

	Actor(kuEnemy).m_fHealth = 100.0f;
	Actor(kuEnemy).SetPosition(Kelvo_Vector_3(0.0f, 0.0f, 1.5f));
	MobAction* pxFight = MakeOrder(kuEnemy);
	ASSERT_TRUE(m_bLastActivated);
	EXPECT_EQ(pxFight->m_eState, MobAction::ATTACKING_ACTOR);
	EXPECT_TRUE(Requested(NPC::kuMobAttackRequested));
	EXPECT_EQ(Brain().GetCurrentTargetGuid(), kuEnemy);
	u32 uSwings = 0;
	for (int i = 0; i < 30; ++i)
	{
		Tick(pxFight);
		uSwings += (Brain().m_uCodeAnimFlags & Quor_Project_Brain::kuCodeAnimSwing) != 0;
		Brain().ClearCodeAnimFlag(Quor_Project_Brain::kuCodeAnimSwing); // as the client update does
	}
	EXPECT_GE(uSwings, 2u);
	EXPECT_LE(uSwings, 3u) << "one a second";
	Actor(kuEnemy).m_fHealth = 0.0f;
	Tick(pxFight);
	EXPECT_TRUE(pxFight->IsFinished());
	EXPECT_FALSE(pxFight->IsInError());
	Destroy(pxFight);

	// Through the brain: a follow on the stack takes an order by pushing an action above it.
	Actor(kuEnemy).m_fHealth = 100.0f;
	Quor_Behaviour* pxFollow = Brain().CreateBehaviour(Quor_Project_Behaviour_MobFollowActor::TYPE, nullptr);
	static_cast<Quor_Project_Behaviour_MobFollowActor*>(pxFollow)->m_uActorToFollowGuid = 302;
	ASSERT_TRUE(Brain().PushBehaviour(pxFollow));
	EXPECT_FALSE(Brain().HandleMobOrder(777)) << "nothing has the GUID";
	EXPECT_EQ(Brain().m_pxFirstBehaviour, pxFollow);
	EXPECT_TRUE(Brain().HandleMobOrder(kuEnemy));
	ASSERT_EQ(Brain().m_pxFirstBehaviour->GetType(), MobAction::TYPE);
	EXPECT_TRUE(m_pxSelf->IsCarringOutMobOrder());
	EXPECT_FALSE(Brain().HandleMobOrder(kuEnemy)) << "already its target";
	MakeObject(0);
	EXPECT_TRUE(Brain().HandleMobOrder(kuObject));
	EXPECT_EQ(static_cast<MobAction*>(Brain().m_pxFirstBehaviour)->m_uTargetGuid, kuObject);

	// Recalled once it holds a slot, the action finishes and the brain drops it; the follow resumes.
	Brain().m_pxFirstBehaviour->DoPerFrameUpdate(0.1f);
	ASSERT_NE(m_pxObject->GetMyAttractorPosition(kuSelf), nullptr);
	m_pxObject->RecallMobMembers();
	Brain().SetFlag(Quor_Brain::kuActive, true);
	Brain().DoBehaviourUpdate(0.1f);
	EXPECT_EQ(Brain().m_pxFirstBehaviour, pxFollow);
	EXPECT_FALSE(m_pxSelf->IsCarringOutMobOrder());
}

// A member hit by an active, living actor orders itself to attack it; a hit from a dead or inactive
// one does nothing.
TEST_F(Quor_MobAction, AFollowingMemberTurnsOnItsAttacker)
{
	Quor_Behaviour* pxFollow = Brain().CreateBehaviour(Quor_Project_Behaviour_MobFollowActor::TYPE, nullptr);
	static_cast<Quor_Project_Behaviour_MobFollowActor*>(pxFollow)->m_uActorToFollowGuid = 302;
	ASSERT_TRUE(Brain().PushBehaviour(pxFollow));
	Brain().SetFlag(Quor_Brain::kuActive, true);
	Actor(302).SetPosition(Kelvo_Vector_3(0.0f, 0.0f, 4.0f));
	Actor(kuEnemy).SetPosition(Kelvo_Vector_3(1.0f, 0.0f, 0.0f));
	Brain().CreateTouchKnowledge(kuEnemy, 0, 10.0f, Actor(kuEnemy).GetPosition(), Kelvo_Vector_3(-1, 0, 0), 0);

	for (const char* szStriker : {"dead", "inactive"})
	{
		SCOPED_TRACE(szStriker);
		const bool bDead = std::string(szStriker) == "dead";
		Actor(kuEnemy).m_fHealth = bDead ? 0.0f : 100.0f;
		Actor(kuEnemy).SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, bDead);
		Brain().DoBehaviourUpdate(0.1f);
		EXPECT_EQ(Brain().m_pxFirstBehaviour, pxFollow);
	}
	Actor(kuEnemy).SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
	Brain().DoBehaviourUpdate(0.1f);
	ASSERT_EQ(Brain().m_pxFirstBehaviour->GetType(), MobAction::TYPE);
	EXPECT_EQ(static_cast<MobAction*>(Brain().m_pxFirstBehaviour)->m_uTargetGuid, kuEnemy);
	EXPECT_EQ(static_cast<MobAction*>(Brain().m_pxFirstBehaviour)->m_eState, MobAction::ATTACKING_ACTOR);
}

// For an object the destination waypoint is replaced by the first of its neighbours, in link order,
// that is free and has a clear path to the slot; with none the walker fails.
TEST_F(Quor_MobAction, TheMobsWalkerReplacesTheDestinationWaypoint)
{
	// 0 under the character, 1 under the slot at x = 12 (blocked), 2 at x = 9 and 3 at x = 15.
	const u16 kusBlocked = 0x0400;
	m_pxGraph.reset();
	m_pxGraph = std::make_unique<Test_NavGraph>(
		std::vector<Test_NavGraph::Waypoint>{{{0, 0, 0}, {2}, 2.0f},
											 {{12, 0, 0}, {2, 3}, 1.0f, 0, kusBlocked},
											 {{9, 0, 0}, {0, 1, 3}, 1.5f},
											 {{15, 0, 0}, {1, 2}, 1.5f}});
	Brain().SetBrainFlag(Quor_Project_Brain::kuMobAttackingNonActor, true);
	const auto Walker = [&]() {
		const Quor_Msg_Create_Movement_Behaviour xData = Quor_Msg_Create_Movement_Behaviour::Make({12, 0, 0}, 1.0f, kuObject, true, false);
		return static_cast<MobGetTo*>(Quor_Project_Behaviour_Shared_GetToPosition::CreateMovementBehaviour(&Brain(), MobGetTo::FACTORY_TYPE, xData));
	};
	MobGetTo* pxWalker = Walker();
	ASSERT_NE(pxWalker, nullptr);
	EXPECT_EQ(pxWalker->GetType(), Quor_Project_Behaviour_Shared_GetToPosition::TYPE) << "built as the shared walker";
	ASSERT_TRUE(pxWalker->DoActivate());
	EXPECT_EQ(pxWalker->m_usDestWaypoint, 2) << "the first free neighbour with a clear path";
	EXPECT_TRUE(Requested(NPC::kuMobHeadingToMobAttractor));
	pxWalker->DoDeactivate();
	EXPECT_FALSE(Requested(NPC::kuMobHeadingToMobAttractor));
	Brain().DestroyBehaviour(reinterpret_cast<Quor_Behaviour*&>(pxWalker));

	s_afWalls = {10.0f}; // a wall between 9 and the slot: 15 is taken
	pxWalker = Walker();
	ASSERT_TRUE(pxWalker->DoActivate());
	EXPECT_EQ(pxWalker->m_usDestWaypoint, 3);
	pxWalker->DoDeactivate();
	Brain().DestroyBehaviour(reinterpret_cast<Quor_Behaviour*&>(pxWalker));

	s_afWalls = {10.0f, 12.5f}; // and one on the other side: none qualifies
	pxWalker = Walker();
	EXPECT_FALSE(pxWalker->DoActivate());
	pxWalker->DoDeactivate();
	Brain().DestroyBehaviour(reinterpret_cast<Quor_Behaviour*&>(pxWalker));
}
