// The standard enemy's manager on the senses' small world, its attack children (melee, dash, ranged)
// stood in for by recording behaviours that the character's brain makes in place of the factory's: the
// choice of attack at and around every distance band's edge, the road from guarding through the
// investigation to an attack, the resets (no attack, a target gone from the world, a target followed
// too far out of the zone, lost capabilities, the companion without a guard zone), daze in the middle of an attack, the block roll once per punch
// and its conditions, and the creation messages with every byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Project/Quor/Knowledge/Quor_Knowledge.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_BehaviourManager_Grunt.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Investigate.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_Dazed.h"
#include "Tests/Project/Vandrels/Quor/Behaviours/Quor_RecordingBrainTest.h"

namespace
{
typedef Quor_Project_BehaviourManager_Grunt Grunt;
typedef Quor_Project_Brain Brain_;
constexpr u32 kuThreat = 301;

class Quor_Grunt : public Quor_RecordingBrainTest
{
protected:
	void SetUp() override
	{
		Quor_RecordingBrainTest::SetUp();
		m_pxBrain->m_auStandIns = {Grunt::TYPE_MELEE, Grunt::TYPE_DASH, Grunt::TYPE_RANGED};
		// Melee up to 2 m, the character's reach for blocking 3 m.
		SetWeapon(Vand_ServerActor_NPC::WEAPON_MELEE, 0.0f, 2.0f);
		Brain().SetBrainFlag(Brain_::kuHasMeleeAttack, true);
	}
	// A manager attacking actor 301 in melee at the position.
	Grunt* Meleeing(const Kelvo_Vector_3& xAt)
	{
		See(xAt);
		Grunt* pxGrunt = Make<Grunt>(Grunt::TYPE);
		pxGrunt->m_uTargetGuid = kuThreat;
		EXPECT_TRUE(pxGrunt->RequestAttack(Grunt::MELEEING));
		m_pxBrain->m_axLog.clear();
		return pxGrunt;
	}
	void GuardZone()
	{
		auto* pxZone = new Vand_ServerNode_GuardZone(20);
		pxZone->m_fRadius = 10.0f;
		Brain().m_uCurrentGuardZone = 20;
	}
};

struct ChoiceCase
{
	f32 m_fDistance;
	bool m_bCanMove, m_bCanFire;
	u32 m_uDropFlag; // an attack the brain does not have
	u32 m_uFree, m_uMust;
};
} // namespace

// Bands: melee (1, 2), dash (3, 5), berserk (4, 7), ranged (6, 10), all open at both ends; the
// fall-back takes the first maximum reached from ranged down to melee.
TEST_F(Quor_Grunt, ChooseAttackTypeAtAndAroundEveryBandEdge)
{
	SetWeapon(Vand_ServerActor_NPC::WEAPON_MELEE, 1.0f, 2.0f);
	SetWeapon(Vand_ServerActor_NPC::WEAPON_DASH, 3.0f, 5.0f);
	SetWeapon(Vand_ServerActor_NPC::WEAPON_BERSERK, 4.0f, 7.0f);
	SetWeapon(Vand_ServerActor_NPC::WEAPON_RANGED, 6.0f, 10.0f);
	for (u32 uFlag : {Brain_::kuHasDashAttack, Brain_::kuHasBerserkAttack, Brain_::kuHasRangedAttack})
		Brain().SetBrainFlag(uFlag, true);
	Grunt* pxGrunt = Make<Grunt>(Grunt::TYPE);
	const ChoiceCase axCases[] = {
		{0.5f, true, true, 0, 0, 0},
		{1.0f, true, true, 0, 0, 0}, // melee minimum
		{1.5f, true, true, 0, 6, 6},
		{2.0f, true, true, 0, 0, 6}, // melee maximum: only the fall-back
		{3.0f, true, true, 0, 0, 6}, // dash minimum
		{4.0f, true, true, 0, 7, 7}, // berserk minimum, inside dash
		{4.5f, true, true, 0, 7, 7}, // dash before berserk
		{4.5f, true, true, Brain_::kuHasDashAttack, 8, 8},
		{5.0f, true, true, 0, 8, 8}, // dash maximum, inside berserk
		{6.0f, true, true, 0, 8, 8}, // ranged minimum
		{6.5f, true, true, 0, 8, 8}, // berserk before ranged
		{7.0f, true, true, 0, 9, 9}, // berserk maximum, inside ranged
		{10.0f, true, true, 0, 0, 9}, // ranged maximum
		{12.0f, true, true, 0, 0, 9},
		{12.0f, true, false, 0, 0, 8}, // no ranged without firing
		{12.0f, true, true, Brain_::kuHasRangedAttack, 0, 8},
		{12.0f, true, true, Brain_::kuHasBerserkAttack | Brain_::kuHasRangedAttack, 0, 7},
		{5.0f, true, true, Brain_::kuHasBerserkAttack, 0, 7}, // dash maximum reached
		{4.5f, true, false, Brain_::kuHasDashAttack | Brain_::kuHasBerserkAttack, 0, 6},
		{1.5f, false, true, 0, 0, 0}, // melee needs to move
		{8.0f, false, true, 0, 9, 9},
		{12.0f, false, false, 0, 0, 0},
	};
	for (const ChoiceCase& rxCase : axCases)
	{
		for (u32 uFlag : {Brain_::kuHasDashAttack, Brain_::kuHasBerserkAttack, Brain_::kuHasRangedAttack})
			Brain().SetBrainFlag(uFlag, (rxCase.m_uDropFlag & uFlag) == 0);
		// Any direction: only the length counts.
		const Kelvo_Vector_3 xToTarget(0.6f * rxCase.m_fDistance, 0.0f, -0.8f * rxCase.m_fDistance);
		SCOPED_TRACE(testing::Message() << "distance " << rxCase.m_fDistance << " move " << rxCase.m_bCanMove << " fire "
										<< rxCase.m_bCanFire << " without " << std::hex << rxCase.m_uDropFlag);
		EXPECT_EQ(pxGrunt->ChooseAttackType(xToTarget, rxCase.m_bCanMove, rxCase.m_bCanFire, false), rxCase.m_uFree);
		EXPECT_EQ(pxGrunt->ChooseAttackType(xToTarget, rxCase.m_bCanMove, rxCase.m_bCanFire, true), rxCase.m_uMust);
	}
}

// Guarding its zone, the enemy sees actor 301, investigates, confirms it and walks up to melee it.
TEST_F(Quor_Grunt, GuardsInvestigatesFindsTheTargetAndAttacks)
{
	GuardZone();
	Grunt* pxGrunt = Make<Grunt>(Grunt::TYPE);
	EXPECT_STREQ(pxGrunt->GetDebugTypeName(), "Basic Guard");
	Tick(pxGrunt);
	EXPECT_STREQ(pxGrunt->GetDebugState(), "Guarding");
	ASSERT_NE(Quor_Behaviour::GetChildWithType(pxGrunt, 1004, false), nullptr);

	See(Kelvo_Vector_3(6, 0, 8));
	Tick(pxGrunt);
	EXPECT_STREQ(pxGrunt->GetDebugState(), "Investigating");
	EXPECT_EQ(Quor_Behaviour::GetChildWithType(pxGrunt, 1004, false), nullptr);
	ASSERT_NE(Quor_Behaviour::GetChildWithType(pxGrunt, Quor_Project_Behaviour_Investigate::TYPE, false), nullptr);

	for (int i = 0; i < 20 && pxGrunt->m_eState == Grunt::INVESTIGATING; ++i)
		Tick(pxGrunt);
	EXPECT_STREQ(pxGrunt->GetDebugState(), "Found Target");
	EXPECT_EQ(pxGrunt->m_uTargetGuid, kuThreat);
	EXPECT_EQ(pxGrunt->m_pxChild, nullptr);

	Tick(pxGrunt); // 10 m away: beyond the melee maximum, so the fall-back picks melee
	EXPECT_STREQ(pxGrunt->GetDebugState(), "Melee Attacking");
	ASSERT_NE(m_pxBrain->m_pxLastStandIn, nullptr);
	EXPECT_EQ(m_pxBrain->m_pxLastStandIn->GetType(), Grunt::TYPE_MELEE);
	EXPECT_EQ(m_pxBrain->m_pxLastStandIn->m_usMsgID, 0); // made without a message
	EXPECT_EQ(pxGrunt->m_pxChild, m_pxBrain->m_pxLastStandIn);

	// The melee child finishing hands the enemy back to its guard.
	m_pxBrain->m_pxLastStandIn->SetFinished(true);
	Vision().DestroyKnowledgeByGuid(kuThreat);
	Tick(pxGrunt);
	EXPECT_STREQ(pxGrunt->GetDebugState(), "UNSET");
	EXPECT_EQ(pxGrunt->m_uTargetGuid, 999u);
	Tick(pxGrunt);
	EXPECT_STREQ(pxGrunt->GetDebugState(), "Guarding");
}

// The investigation names the record of the sense that reported it, every byte of 32824 set; a
// threat is reported as handled even when its investigation could not be made.
TEST_F(Quor_Grunt, InvestigationMessageAndTheHearingCheck)
{
	m_pxBrain->m_auStandIns.push_back(Quor_Project_Behaviour_Investigate::TYPE);
	Grunt* pxGrunt = Make<Grunt>(Grunt::TYPE);
	const Quor_Knowledge& rxSeen = See(Kelvo_Vector_3(0, 0, 5));
	ASSERT_TRUE(pxGrunt->CheckVisionKnowledge());
	EXPECT_EQ(pxGrunt->m_eState, Grunt::INVESTIGATING);
	const u32 uID = rxSeen.m_uKnowledgeID;
	EXPECT_EQ(m_pxBrain->m_pxLastStandIn->m_usMsgID, 32824);
	EXPECT_EQ(m_pxBrain->m_pxLastStandIn->m_aucPayload,
			  (std::vector<u8>{0, 0, 0, 0, 0, 0, 0, 0, u8(uID >> 24), u8(uID >> 16), u8(uID >> 8), u8(uID), 0, 0, 1, 45}));
	pxGrunt->ResetState();

	EXPECT_FALSE(pxGrunt->CheckHearingKnowledge());
	Hearing().AddKnowledge(&Actor(302));
	ASSERT_TRUE(pxGrunt->CheckHearingKnowledge());
	EXPECT_EQ(m_pxBrain->m_pxLastStandIn->m_aucPayload[7], 1); // hearing
	EXPECT_EQ(m_pxBrain->m_pxLastStandIn->m_aucPayload[15], 46);
	pxGrunt->ResetState();

	// Without a child to make, the threat still counts as handled and the state stays.
	m_pxBrain->m_bRefuse = true;
	EXPECT_TRUE(pxGrunt->CheckVisionKnowledge());
	EXPECT_EQ(pxGrunt->m_eState, Grunt::UNSET);
}

// The attack requests: each type's child and message, nothing without something sensed, and types
// without a child.
TEST_F(Quor_Grunt, RequestAttackMakesEachChildWithItsMessage)
{
	Grunt* pxGrunt = Make<Grunt>(Grunt::TYPE);
	pxGrunt->m_uTargetGuid = kuThreat;
	EXPECT_FALSE(pxGrunt->RequestAttack(Grunt::MELEEING)); // knows of nothing
	EXPECT_EQ(pxGrunt->m_eState, Grunt::UNSET);
	EXPECT_TRUE(Log().empty());

	See(Kelvo_Vector_3(0, 0, 5));
	struct
	{
		s32 m_iType;
		u32 m_uChild;
		u16 m_usMsgID;
		u8 m_ucBerserk;
		const char* m_pcText;
	} const axCases[] = {
		{Grunt::MELEEING, Grunt::TYPE_MELEE, 0, 0, "Melee Attacking"},
		{Grunt::DASH_ATTACKING, Grunt::TYPE_DASH, 32826, 0, "Dash Attacking"},
		{Grunt::BERSERK_ATTACKING, Grunt::TYPE_DASH, 32826, 1, "Berserk Attacking"},
		{Grunt::RANGE_ATTACKING, Grunt::TYPE_RANGED, 0, 0, "Ranged Attacking"},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_pcText);
		ASSERT_TRUE(pxGrunt->RequestAttack(rxCase.m_iType));
		EXPECT_STREQ(pxGrunt->GetDebugState(), rxCase.m_pcText);
		EXPECT_EQ(pxGrunt->m_uTargetGuid, kuThreat);
		const Quor_StandIn* pxChild = m_pxBrain->m_pxLastStandIn;
		ASSERT_NE(pxChild, nullptr);
		EXPECT_EQ(pxChild->GetType(), rxCase.m_uChild);
		EXPECT_EQ(pxChild->m_usMsgID, rxCase.m_usMsgID);
		if (rxCase.m_usMsgID)
		{
			EXPECT_EQ(pxChild->m_aucPayload, (std::vector<u8>{0, 0, 0, 0, rxCase.m_ucBerserk, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
		}
		EXPECT_EQ(pxGrunt->m_pxChild, pxChild); // the previous attack's child has gone
	}
	EXPECT_EQ(std::count(Log().begin(), Log().end(), "1023 destroyed"), 2);

	// No attack: the state becomes UNSET and the target is forgotten.
	EXPECT_FALSE(pxGrunt->RequestAttack(Grunt::UNSET));
	EXPECT_EQ(pxGrunt->m_eState, Grunt::UNSET);
	EXPECT_EQ(pxGrunt->m_uTargetGuid, 999u);
	EXPECT_EQ(pxGrunt->m_pxChild, nullptr);
}

// An enemy with no attack at all cannot leave FOUND_TARGET for one and starts over.
TEST_F(Quor_Grunt, WithoutAnyAttackFoundTargetResets)
{
	Brain().SetBrainFlag(Brain_::kuHasMeleeAttack, false);
	See(Kelvo_Vector_3(0, 0, 5));
	Grunt* pxGrunt = Make<Grunt>(Grunt::TYPE);
	pxGrunt->ResetStateTo(Grunt::FOUND_TARGET);
	pxGrunt->m_uTargetGuid = kuThreat;
	Tick(pxGrunt);
	EXPECT_EQ(pxGrunt->m_eState, Grunt::UNSET);
	EXPECT_EQ(pxGrunt->m_uTargetGuid, 999u);
	EXPECT_TRUE(Log().empty());
}

// A target that has gone from the world no longer holds the enemy in its attack: it resets, dropping
// the child, and guards again.
TEST_F(Quor_Grunt, AVanishedTargetResetsTheEnemy)
{
	GuardZone();
	Grunt* pxGrunt = Meleeing(Kelvo_Vector_3(0, 0, 1.5f));
	Vision().DestroyKnowledgeByGuid(kuThreat);
	delete &Actor(kuThreat);
	ASSERT_EQ(Vand_ServerEntity_Actor::FindEntity(kuThreat), nullptr);
	Tick(pxGrunt);
	EXPECT_EQ(pxGrunt->m_eState, Grunt::UNSET);
	EXPECT_EQ(pxGrunt->m_uTargetGuid, 999u);
	EXPECT_EQ(Log(), (std::vector<std::string>{"1000 deactivated", "1000 destroyed"}));
	Tick(pxGrunt);
	EXPECT_STREQ(pxGrunt->GetDebugState(), "Guarding");
}

// Following its target out of its zone (a sphere of 10 m round the origin), the enemy keeps attacking
// while it stands at most its guard zone distance (2 m) outside; beyond that it forgets the target (its
// knowledge of it destroyed), drops the attack and guards again.
TEST_F(Quor_Grunt, TooFarOutsideItsZoneTheEnemyForgetsTheTargetAndGuardsAgain)
{
	GuardZone();
	m_pxSelf->m_fAllowedDistanceFromGuardZone = 2.0f;
	Grunt* pxGrunt = Meleeing(Kelvo_Vector_3(11.0f, 0.0f, 1.5f));
	m_pxSelf->SetPosition(Kelvo_Vector_3(11.9f, 0.0f, 0.0f));
	Tick(pxGrunt);
	EXPECT_EQ(pxGrunt->m_eState, Grunt::MELEEING) << "1.9 m out";
	EXPECT_TRUE(Log().empty());
	m_pxSelf->SetPosition(Kelvo_Vector_3(12.1f, 0.0f, 0.0f));
	Tick(pxGrunt);
	EXPECT_EQ(pxGrunt->m_eState, Grunt::UNSET) << "2.1 m out";
	EXPECT_EQ(pxGrunt->m_uTargetGuid, 999u);
	EXPECT_EQ(Vision().GetThreatKnowledgeOnGuid(kuThreat), nullptr) << "forgotten";
	EXPECT_EQ(Log(), (std::vector<std::string>{"1000 deactivated", "1000 destroyed"}));
	Tick(pxGrunt);
	EXPECT_STREQ(pxGrunt->GetDebugState(), "Guarding");
}

// Dazed in the middle of an attack: the attack child goes at once, a Dazed child stands in, and after
// the daze the enemy starts over with no target.
TEST_F(Quor_Grunt, DazeDropsTheAttackAndStartsOverAfterwards)
{
	Grunt* pxGrunt = Meleeing(Kelvo_Vector_3(0, 0, 1.5f));
	m_pxSelf->SetActorFlag(Vand_ServerEntity_Actor::kuIsDazed, true);
	Tick(pxGrunt);
	EXPECT_STREQ(pxGrunt->GetDebugState(), "Dazed");
	EXPECT_EQ(Log(), (std::vector<std::string>{"1000 deactivated", "1000 destroyed"}));
	ASSERT_NE(pxGrunt->m_pxChild, nullptr);
	EXPECT_EQ(pxGrunt->m_pxChild->GetType(), Quor_Project_Behaviour_Shared_Dazed::TYPE);
	EXPECT_EQ(pxGrunt->m_pxChild->m_pxSibling, nullptr);
	Tick(pxGrunt); // still dazed
	EXPECT_EQ(pxGrunt->m_eState, Grunt::DAZED);

	m_pxSelf->SetActorFlag(Vand_ServerEntity_Actor::kuIsDazed, false);
	Tick(pxGrunt);
	EXPECT_EQ(pxGrunt->m_eState, Grunt::UNSET);
	EXPECT_EQ(pxGrunt->m_uTargetGuid, 999u);
	EXPECT_EQ(pxGrunt->m_pxChild, nullptr);
}

// Resets that end the update: no health, no way to move or fire, straying outside the waypoints; and
// the companion without a guard zone finishes.
TEST_F(Quor_Grunt, LostCapabilitiesAndTheCompanionExit)
{
	Grunt* pxGrunt = Meleeing(Kelvo_Vector_3(0, 0, 1.5f));
	Brain().SetBrainFlag(Brain_::kuCanMove, false);
	Tick(pxGrunt);
	EXPECT_EQ(pxGrunt->m_eState, Grunt::UNSET);
	EXPECT_EQ(Log().back(), "1000 destroyed");
	Brain().SetBrainFlag(Brain_::kuCanMove, true);

	m_pxSelf->m_uBehaviourManager = Grunt::kuCompanionManager;
	GuardZone();
	Tick(pxGrunt);
	EXPECT_FALSE(pxGrunt->IsFinished());
	Brain().m_uCurrentGuardZone = 999;
	pxGrunt->ResetState();
	Tick(pxGrunt);
	EXPECT_TRUE(pxGrunt->IsFinished());
	EXPECT_EQ(pxGrunt->m_eState, Grunt::UNSET);
}

// The manager switches attacks by distance while its child may still change (a dash before its
// attack phase), and not after.
TEST_F(Quor_Grunt, AttacksSwitchByDistanceWhileTheChildAllows)
{
	SetWeapon(Vand_ServerActor_NPC::WEAPON_DASH, 3.0f, 8.0f);
	Brain().SetBrainFlag(Brain_::kuHasDashAttack, true);
	Grunt* pxGrunt = Meleeing(Kelvo_Vector_3(0, 0, 5));
	Tick(pxGrunt);
	EXPECT_EQ(pxGrunt->m_eState, Grunt::DASH_ATTACKING);
	m_pxBrain->m_pxLastStandIn->m_bCanChange = false;
	Actor(kuThreat).SetPosition(Kelvo_Vector_3(0, 0, 1.5f));
	Tick(pxGrunt);
	EXPECT_EQ(pxGrunt->m_eState, Grunt::DASH_ATTACKING);
	m_pxBrain->m_pxLastStandIn->m_bCanChange = true;
	Tick(pxGrunt);
	EXPECT_EQ(pxGrunt->m_eState, Grunt::MELEEING);
}

// A state the manager does not know (and DASHING, which it never enters) reads UNSET and becomes it
// at the next update.
TEST_F(Quor_Grunt, UnknownStatesReadAndBecomeUnset)
{
	Grunt* pxGrunt = Make<Grunt>(Grunt::TYPE);
	for (u32 uState : {5u, 10u, 77u})
	{
		pxGrunt->m_eState = Grunt::State(uState);
		pxGrunt->m_uTargetGuid = 999;
		EXPECT_STREQ(pxGrunt->GetDebugState(), uState == 5 ? "Dash Attacking" : "UNSET");
		Tick(pxGrunt);
		EXPECT_EQ(pxGrunt->m_eState, Grunt::UNSET);
	}
}

struct BlockCase
{
	const char* m_pcName;
	f32 m_fStun;
	bool m_bChildAttacking;
	f32 m_fTargetHeading; // radians; pi faces the enemy
	f32 m_fDistance;
	bool m_bBlocks;
};

// A new punch of the target is blocked by chance only when the enemy is not stunned, its melee child
// is not striking, the two face each other (dot below -0.7853982) and the target is within 1 m beyond
// the melee reach.
TEST_F(Quor_Grunt, TheBlockRollAndItsConditions)
{
	const f32 kfPi = 3.14159265f;
	const BlockCase axCases[] = {
		{"face to face", 0.0f, false, kfPi, 1.5f, true},
		{"at the reach", 0.0f, false, kfPi, 3.0f, true},
		{"beyond the reach", 0.0f, false, kfPi, 3.05f, false},
		{"stunned", 0.5f, false, kfPi, 1.5f, false},
		{"striking", 0.0f, true, kfPi, 1.5f, false},
		{"turned 30 degrees", 0.0f, false, kfPi - 0.5236f, 1.5f, true},
		{"turned 40 degrees", 0.0f, false, kfPi - 0.6981f, 1.5f, false},
		{"turned away", 0.0f, false, 0.0f, 1.5f, false},
	};
	Brain().m_fMeleeBlockChance = 100.0f;
	for (const BlockCase& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_pcName);
		Grunt* pxGrunt = Meleeing(Kelvo_Vector_3(0, 0, rxCase.m_fDistance));
		m_pxBrain->m_pxLastStandIn->m_bAttacking = rxCase.m_bChildAttacking;
		m_pxSelf->m_fStunTimer = rxCase.m_fStun;
		m_pxSelf->SetIsBlocking(false);
		Actor(kuThreat).SetOrientation(Heading(rxCase.m_fTargetHeading));
		Actor(kuThreat).RequestPunch(true);
		Tick(pxGrunt);
		EXPECT_EQ(m_pxSelf->IsBlocking(), rxCase.m_bBlocks);
		EXPECT_FALSE(Actor(kuThreat).PunchRecentlyRequested(false)); // the punch was taken
		Destroy(pxGrunt);
	}
}

// One roll per punch from the seeded generator: r <= chance blocks; the next update sees no punch and
// draws nothing.
TEST_F(Quor_Grunt, OneBlockRollPerPunch)
{
	Grunt* pxGrunt = Meleeing(Kelvo_Vector_3(0, 0, 1.5f));
	Actor(kuThreat).SetOrientation(Heading(3.14159265f));
	for (bool bAtTheRoll : {true, false})
	{
		Kelvo_RandomGenerator xPeek = Kelvo_Random::s_xSeededGenerator;
		const f32 fRoll = 100.0f * xPeek.NextUnit();
		Brain().m_fMeleeBlockChance = bAtTheRoll ? fRoll : std::nextafter(fRoll, 0.0f);
		m_pxSelf->SetIsBlocking(!bAtTheRoll);
		Actor(kuThreat).RequestPunch(true);
		Tick(pxGrunt);
		EXPECT_EQ(m_pxSelf->IsBlocking(), bAtTheRoll);
		EXPECT_EQ(Kelvo_Random::s_xSeededGenerator.NextRaw(), Kelvo_RandomGenerator(xPeek).NextRaw());
		Kelvo_Random::s_xSeededGenerator = xPeek;

		m_pxSelf->SetIsBlocking(false);
		Tick(pxGrunt); // the same punch, already answered
		EXPECT_FALSE(m_pxSelf->IsBlocking());
		EXPECT_EQ(Kelvo_Random::s_xSeededGenerator.NextRaw(), Kelvo_RandomGenerator(xPeek).NextRaw());
		Kelvo_Random::s_xSeededGenerator = xPeek;
	}
}
