// The melee attack on the senses' small world, its walker (GetToPosition) stood in for by a recording
// behaviour: the creation message and the choice of target, the walk-up and its message, striking in
// reach and in front (bare-handed and with a weapon), two attackers taking turns on one target through
// the being-attacked registry, blocking, the switch to a striker before and after the switch-target
// time, the targets that end the attack, the first-sighting line and the brain's combo.
#include <gtest/gtest.h>

#include <functional>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_BehaviourManager_Grunt.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Melee.h"
#include "Project/Vandrels/Quor/Brains/Quor_Msg_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"
#include "Tests/Project/Vandrels/Quor/Behaviours/Quor_RecordingBrainTest.h"

namespace
{
typedef Quor_Project_Behaviour_Melee Melee;
typedef Quor_Project_Tactical_System Tactics;
typedef Kelvo_Vector_3 V;
constexpr u32 kuTarget_ProjectBehaviourMelee = 301;
constexpr u32 kuWalker = 1003;
constexpr f32 kfFrame = 0.1f;

std::vector<u8> MeleeMessage(bool bIgnorePlayer)
{
	const Quor_Msg_Create_Melee_Behaviour x = Quor_Msg_Create_Melee_Behaviour::Make(bIgnorePlayer);
	const u8* pucBytes = reinterpret_cast<const u8*>(&x);
	return std::vector<u8>(pucBytes, pucBytes + sizeof(x));
}

class Quor_Melee : public Quor_RecordingBrainTest
{
protected:
	void SetUp() override
	{
		Quor_RecordingBrainTest::SetUp();
		m_pxBrain->m_auStandIns = {kuWalker};
		// Fire delays a little off whole numbers of frames, so that sums of 0.1 s pass them cleanly.
		SetWeapon(Vand_ServerActor_NPC::WEAPON_MELEE, 0.0f, 2.0f, 1.05f);
		Tactics::AllocateStaticArrays();
		m_bSavedLinePlayed = Melee::s_bFirstSightingLinePlayed;
		Melee::s_bFirstSightingLinePlayed = false;
		m_fSavedSwitchTime = Tactics::s_fSwitchTargetTime;
		Kelvo_Timers::s_fGameTime = kfFrame;
	}
	void TearDown() override
	{
		Tactics::DeleteStaticArrays();
		Tactics::s_fSwitchTargetTime = m_fSavedSwitchTime;
		Melee::s_bFirstSightingLinePlayed = m_bSavedLinePlayed;
		Quor_RecordingBrainTest::TearDown();
	}
	// A melee attack on actor 301, seen at the position.
	Melee* Attacking(const V& xAt)
	{
		See(xAt);
		Melee* pxMelee = Make<Melee>(Melee::TYPE);
		EXPECT_TRUE(m_bLastActivated);
		return pxMelee;
	}
	// One frame of the AI: each behaviour's update, then the registry's countdowns.
	static void Frame(std::initializer_list<Quor_Behaviour*> apxBehaviours)
	{
		for (Quor_Behaviour* pxBehaviour : apxBehaviours)
			Tick(pxBehaviour, kfFrame);
		Tactics::UpdateTargetBeingAttackedTimers();
	}
	// Whether the actor asked for a punch since the last look.
	static bool Punched(Vand_ServerEntity_Actor& rxActor)
	{
		const bool bPunched = (rxActor.m_uActorFlags & Vand_ServerEntity_Actor::kuPunchRequested) != 0;
		rxActor.RequestPunch(false);
		return bPunched;
	}
	Quor_StandIn* Walker() const
	{
		return static_cast<Quor_StandIn*>(Quor_Behaviour::GetChildWithType(m_pxLastMelee, kuWalker, false));
	}

	Melee* m_pxLastMelee = nullptr;
	bool m_bSavedLinePlayed = false;
	f32 m_fSavedSwitchTime = 8.0f;
};
} // namespace

// The message says whether players are passed over (bit 0 of its flag byte); without one, or with a
// payload cut short, the closest threat of any kind is taken, and hearing stands in when vision has
// none. No threat, no attack.
TEST_F(Quor_Melee, TheMessageAndTheChoiceOfTarget)
{
	Vand_ServerEntity_Player* pxPlayer = MakePlayer(2000, VAND_CHARACTER_TYPE_TOVIK, 0x800A, V(0, 0, 3));
	pxPlayer->m_eAllegiance = VAND_ALLEGIANCE_PLAYER;
	Vision().AddKnowledge(pxPlayer);
	See(V(0, 0, 5));
	std::vector<u8> aucOddByte = MeleeMessage(false);
	aucOddByte[4] = 0xFE;
	EXPECT_EQ(MeleeMessage(true), (std::vector<u8>{0, 0, 0, 0, 1, 0, 0, 0}));
	struct
	{
		const char* m_pcName;
		u16 m_usMsgID;
		std::vector<u8> m_aucPayload;
		u32 m_uTarget;
	} const axCases[] = {
		{"no message", 0, {}, 2000},
		{"players passed over", Quor_Msg_Create_Melee_Behaviour::MSG_ID, MeleeMessage(true), kuTarget_ProjectBehaviourMelee},
		{"players taken", Quor_Msg_Create_Melee_Behaviour::MSG_ID, MeleeMessage(false), 2000},
		{"only bit 0 counts", Quor_Msg_Create_Melee_Behaviour::MSG_ID, aucOddByte, 2000},
		{"a payload cut short", Quor_Msg_Create_Melee_Behaviour::MSG_ID, {0, 0, 0, 0}, 2000},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_pcName);
		Brain().m_pxTacticalSystem->SetUseCharAvoid(true);
		Melee* pxMelee = Make<Melee>(Melee::TYPE, true, rxCase.m_usMsgID, rxCase.m_aucPayload);
		ASSERT_TRUE(m_bLastActivated);
		EXPECT_EQ(pxMelee->m_uTargetThreatGuid, rxCase.m_uTarget);
		EXPECT_EQ(Brain().GetCurrentTargetGuid(), rxCase.m_uTarget);
		EXPECT_FALSE(Brain().m_pxTacticalSystem->UseCharAvoid()) << "no steering round characters while fighting";
		EXPECT_TRUE(pxMelee->m_bRecentlySwitchedTarget);
		EXPECT_EQ(pxMelee->m_fMeleeRangeSq, 4.0f);
		Destroy(pxMelee);
		EXPECT_EQ(Brain().GetCurrentTargetGuid(), 999u);
		EXPECT_TRUE(Brain().m_pxTacticalSystem->UseCharAvoid());
	}

	// Only the melee message is taken.
	Melee* pxMelee = Make<Melee>(Melee::TYPE, false);
	Kelvo_Message* pxOther = Kelvo_Network::CreateMessage(32824, 0, 0, nullptr);
	EXPECT_FALSE(pxMelee->HandleMessage(pxOther));
	Kelvo_Network::DestroyMessage(pxOther);

	// Heard only, then nothing at all.
	Vision().DestroyKnowledgeByGuid(2000);
	Vision().DestroyKnowledgeByGuid(kuTarget_ProjectBehaviourMelee);
	Hearing().AddKnowledge(&Actor(302));
	EXPECT_EQ(Make<Melee>(Melee::TYPE)->m_uTargetThreatGuid, 302u);
	Hearing().DestroyKnowledgeByGuid(302);
	Make<Melee>(Melee::TYPE);
	EXPECT_FALSE(m_bLastActivated);
}

// Out of reach the attacker walks up through a walker aimed at the target (every byte of 32769 set);
// in reach it strikes once it has been ready for longer than the fire delay, and counts as attacking
// for a second after each strike. A walker that arrives short of reach, fails or is gone starts a new
// walk; one that cannot be made leaves the behaviour in error.
TEST_F(Quor_Melee, WalksUpAndStrikesBareHanded)
{
	Melee* pxMelee = m_pxLastMelee = Attacking(V(0, 0, 6));
	Frame({pxMelee});
	EXPECT_EQ(pxMelee->m_eState, Melee::HEADING_TOWARDS_TARGET);
	ASSERT_NE(Walker(), nullptr);
	EXPECT_EQ(Walker()->m_usMsgID, 32769);
	EXPECT_EQ(Walker()->m_aucPayload, (std::vector<u8>{0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0xC0, 0, 0, // (0, 0, 6)
													  0x3F, 0x80, 0, 0, 0, 0, 1, 45, 0, 0, 0, 0}));

	// Arriving short of reach, failing, or losing the walker: a new walk from UNSET.
	for (const char* pcHow : {"arrives", "fails", "is gone"})
	{
		SCOPED_TRACE(pcHow);
		Quor_StandIn* pxWalker = Walker();
		ASSERT_NE(pxWalker, nullptr);
		if (pcHow[0] == 'a')
			pxWalker->SetFinished(true);
		else if (pcHow[0] == 'f')
			pxWalker->SetInError(true);
		else
		{
			pxMelee->UnlinkChild(pxWalker);
			Quor_Behaviour* pxGone = pxWalker;
			Brain().DestroyBehaviour(pxGone);
		}
		Frame({pxMelee});
		EXPECT_EQ(pxMelee->m_eState, Melee::UNSET);
		EXPECT_EQ(Walker(), nullptr);
		Frame({pxMelee});
		EXPECT_EQ(pxMelee->m_eState, Melee::HEADING_TOWARDS_TARGET);
		EXPECT_NE(Walker(), nullptr);
	}
	m_pxBrain->m_bRefuse = true;
	Walker()->SetFinished(true);
	Frame({pxMelee});
	Frame({pxMelee});
	EXPECT_EQ(pxMelee->m_eState, Melee::UNSET);
	EXPECT_TRUE(pxMelee->IsInError());
	m_pxBrain->m_bRefuse = false;
	Frame({pxMelee});
	EXPECT_FALSE(pxMelee->IsInError());

	// In reach: the walker goes and the character strikes after more than 1 s of being ready.
	Actor(kuTarget_ProjectBehaviourMelee).SetPosition(V(0, 0, 1.5f));
	Frame({pxMelee});
	EXPECT_EQ(pxMelee->m_eState, Melee::MELEEING);
	EXPECT_EQ(Walker(), nullptr);
	int iFrame = 1;
	for (; iFrame <= 30; ++iFrame)
	{
		Frame({pxMelee});
		if (Punched(*m_pxSelf))
			break;
		EXPECT_NE(Brain().m_uCodeAnimFlags & Quor_Project_Brain::kuCodeAnimReady, 0u) << "ready, frame " << iFrame;
		EXPECT_FALSE(pxMelee->IsAttacking());
	}
	EXPECT_EQ(iFrame, 11) << "the timer passes the fire delay of 1.05 s at the eleventh frame";
	EXPECT_TRUE(pxMelee->IsAttacking());
	EXPECT_EQ(pxMelee->m_fMeleeTimer, 0.0f);
	EXPECT_TRUE(Tactics::IsTargetBeingAttacked(kuTarget_ProjectBehaviourMelee));
	for (int i = 0; i < 9; ++i)
		Frame({pxMelee});
	EXPECT_TRUE(pxMelee->IsAttacking()) << "for a second after the strike";
	Actor(kuTarget_ProjectBehaviourMelee).SetPosition(V(0, 0, 6)); // no new strike
	Frame({pxMelee});
	Frame({pxMelee});
	EXPECT_FALSE(pxMelee->IsAttacking());
}

// With a weapon the strike is the swing code flag in place of the ready flag, and no punch. Out of
// reach, or not within the strike angle, it is back to UNSET; a target beside the character is struck
// only once the character has turned to it.
TEST_F(Quor_Melee, SwingsAWeaponAndStrikesOnlyFacingTheTarget)
{
	m_pxSelf->m_uWeapon = Kelvo_GetHashID("Club");
	Melee* pxMelee = Attacking(V(1.5f, 0, 0)); // to the right, 90 degrees off
	Frame({pxMelee});
	ASSERT_EQ(pxMelee->m_eState, Melee::MELEEING);
	int iFrames = 0;
	while (iFrames < 40 && (Brain().m_uCodeAnimFlags & Quor_Project_Brain::kuCodeAnimSwing) == 0)
	{
		Frame({pxMelee});
		++iFrames;
		const f32 fFacing = Facing() * V(1, 0, 0);
		if (fFacing < Melee::kfStrikeFacingDot)
		{
			EXPECT_EQ(pxMelee->m_fMeleeTimer, 0.0f) << "not ready while turned away, frame " << iFrames;
		}
	}
	EXPECT_EQ(Brain().m_uCodeAnimFlags & Quor_Project_Brain::kuCodeAnimReady, 0u);
	EXPECT_FALSE(Punched(*m_pxSelf));
	EXPECT_TRUE(pxMelee->IsAttacking());
	EXPECT_EQ(iFrames, 13) << "a frame turning 36 degrees, one back in UNSET, then 1.1 s ready while the turn ends";

	Actor(kuTarget_ProjectBehaviourMelee).SetPosition(V(2.1f, 0, 0));
	Frame({pxMelee});
	EXPECT_EQ(pxMelee->m_eState, Melee::UNSET);
}

struct TurnCase
{
	f32 m_fFireDelay;
	bool m_bHeldAfterAFrame;
};

// Two attackers in reach of one target: the first strike holds the target for the fire delay less
// half a second, and the other attacker, ready meanwhile, draws a random wait from the shared
// generator and strikes only once the hold has run out. A fire delay of half a second or less holds
// the target for no time.
TEST_F(Quor_Melee, TwoAttackersTakeTurnsOnOneTarget)
{
	SetWeapon(Vand_ServerActor_NPC::WEAPON_MELEE, 0.0f, 2.0f, 2.05f);
	auto* pxOther = new Quor_SenseTest_NPC(305);
	SetUpActor(*pxOther, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(0, 0, 3), true);
	pxOther->m_aeAllegianceReaction[VAND_ALLEGIANCE_ENEMY_TYPE_1] = VAND_ALLEGIANCE_REACTION_HOSTILE;
	pxOther->SetOrientation(Heading(3.14159265f));
	SetWeapon(*pxOther, Vand_ServerActor_NPC::WEAPON_MELEE, 0.0f, 2.0f, 2.05f);
	GiveRecordingBrain(*pxOther);
	See(V(0, 0, 1.5f));
	pxOther->m_pxBrain->m_pxKnowledgeSystem->m_pxProjectVision->AddKnowledge(&Actor(kuTarget_ProjectBehaviourMelee));
	Melee* pxMine = Make<Melee>(Melee::TYPE);
	auto* pxTheirs = static_cast<Melee*>(pxOther->m_pxBrain->CreateBehaviour(Melee::TYPE, nullptr));
	ASSERT_TRUE(pxTheirs->DoActivate());
	ASSERT_EQ(pxTheirs->m_uTargetThreatGuid, kuTarget_ProjectBehaviourMelee);

	std::vector<std::pair<int, int>> axStrikes; // frame, attacker (0 mine, 1 theirs)
	for (int iFrame = 1; iFrame <= 150; ++iFrame)
	{
		Frame({pxMine, pxTheirs});
		if (Punched(*m_pxSelf))
			axStrikes.emplace_back(iFrame, 0);
		if (Punched(*pxOther))
			axStrikes.emplace_back(iFrame, 1);
	}
	ASSERT_GE(axStrikes.size(), 3u);
	EXPECT_EQ(axStrikes[0], std::make_pair(22, 0)) << "first in the frame's order, when its timer passes 2.05 s";
	for (size_t i = 1; i < axStrikes.size(); ++i)
	{
		SCOPED_TRACE(i);
		if (axStrikes[i].second != axStrikes[i - 1].second)
		{
			EXPECT_GE(axStrikes[i].first - axStrikes[i - 1].first, 16) << "the target is held 1.55 s after a strike";
		}
	}
	EXPECT_NE(std::find_if(axStrikes.begin(), axStrikes.end(), [](auto x) { return x.second == 1; }), axStrikes.end())
		<< "the other attacker gets its turn";
	pxTheirs->DoDeactivate();
	Quor_Behaviour* pxGone = pxTheirs;
	pxOther->m_pxBrain->DestroyBehaviour(pxGone);

	// The wait when the target is held: a fraction of the fire delay from the shared generator.
	Tactics::AllocateStaticArrays();
	Tactics::RegisterTargetBeingAttacked(kuTarget_ProjectBehaviourMelee, 5.0f);
	pxMine->m_fMeleeTimer = 2.05f;
	Kelvo_RandomGenerator xPeek = Kelvo_Random::s_xSharedGenerator;
	const Kelvo_RandomGenerator xSeeded = Kelvo_Random::s_xSeededGenerator;
	Frame({pxMine});
	EXPECT_EQ(pxMine->m_fMeleeTimer, 2.05f * xPeek.NextUnit());
	EXPECT_EQ(Kelvo_Random::s_xSharedGenerator.NextRaw(), xPeek.NextRaw());
	EXPECT_EQ(Kelvo_Random::s_xSeededGenerator.NextRaw(), Kelvo_RandomGenerator(xSeeded).NextRaw());
	EXPECT_FALSE(Punched(*m_pxSelf));

	// How long a strike holds the target.
	const TurnCase axCases[] = {{2.0f, true}, {0.7f, true}, {0.5f, false}, {0.3f, false}};
	for (const TurnCase& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_fFireDelay);
		Tactics::AllocateStaticArrays();
		SetWeapon(Vand_ServerActor_NPC::WEAPON_MELEE, 0.0f, 2.0f, rxCase.m_fFireDelay);
		pxMine->m_fMeleeTimer = rxCase.m_fFireDelay;
		Tick(pxMine, kfFrame);
		ASSERT_TRUE(Punched(*m_pxSelf));
		Tactics::UpdateTargetBeingAttackedTimers();
		EXPECT_EQ(Tactics::IsTargetBeingAttacked(kuTarget_ProjectBehaviourMelee), rxCase.m_bHeldAfterAFrame);
	}
}

// A blocking attacker never strikes: out of reach it makes no walker, and in or out of reach it only
// turns to its target.
TEST_F(Quor_Melee, ABlockingAttackerOnlyTurnsToItsTarget)
{
	for (const V& xAt : {V(1.5f, 0, 0), V(6, 0, 0)})
	{
		SCOPED_TRACE(xAt.x);
		m_pxSelf->SetOrientation(Heading(0.0f));
		Melee* pxMelee = m_pxLastMelee = Attacking(xAt);
		m_pxSelf->SetIsBlocking(true);
		for (int i = 0; i < 30; ++i)
		{
			m_pxSelf->SetIsBlocking(true);
			Frame({pxMelee});
		}
		EXPECT_EQ(pxMelee->m_eState, Melee::UNSET);
		EXPECT_EQ(Walker(), nullptr);
		EXPECT_FALSE(Punched(*m_pxSelf));
		EXPECT_FALSE(pxMelee->IsInError());
		EXPECT_GT(Facing() * V(1, 0, 0), 0.999f) << "turned to the target";
		m_pxSelf->SetIsBlocking(false);
		Destroy(pxMelee);
	}
}

struct SwitchCase
{
	f32 m_fSeconds; // after the target was chosen
	u32 m_uStriker;
	u32 m_uTarget; // afterwards
};

// Struck by someone else, the attacker keeps its target for the switch-target time (8 s) and turns on
// the striker after that; a blow from the target itself changes nothing. The switch starts the attack
// over (the walker goes) and the new walk is already aimed at the striker.
TEST_F(Quor_Melee, AStrikerTakesOverAfterTheSwitchTargetTime)
{
	Touch().m_fSensitivity = 1.0f;
	Actor(302).SetPosition(V(3, 0, 6));
	const SwitchCase axCases[] = {
		{7.9f, 302, kuTarget_ProjectBehaviourMelee},
		{8.05f, 302, 302},
		{8.05f, kuTarget_ProjectBehaviourMelee, kuTarget_ProjectBehaviourMelee},
		{30.0f, kuTarget_ProjectBehaviourMelee, kuTarget_ProjectBehaviourMelee},
	};
	for (const SwitchCase& rxCase : axCases)
	{
		SCOPED_TRACE(testing::Message() << rxCase.m_fSeconds << " s, struck by " << rxCase.m_uStriker);
		Melee* pxMelee = m_pxLastMelee = Attacking(V(0, 0, 6));
		Frame({pxMelee});
		ASSERT_EQ(pxMelee->m_eState, Melee::HEADING_TOWARDS_TARGET);
		Tick(pxMelee, rxCase.m_fSeconds - 0.15f);
		Brain().CreateTouchKnowledge(rxCase.m_uStriker, 0, 10.0f, Actor(rxCase.m_uStriker).GetPosition(), V(0, 0, -1), 0);
		Log().clear();
		Frame({pxMelee});
		EXPECT_EQ(pxMelee->m_uTargetThreatGuid, rxCase.m_uTarget);
		EXPECT_EQ(Brain().GetCurrentTargetGuid(), rxCase.m_uTarget);
		if (rxCase.m_uTarget != kuTarget_ProjectBehaviourMelee)
		{
			EXPECT_FALSE(pxMelee->m_bRecentlySwitchedTarget);
			EXPECT_EQ(Log(), (std::vector<std::string>{"1003 deactivated", "1003 destroyed", "1003 made"}));
			ASSERT_NE(Walker(), nullptr);
			EXPECT_EQ(std::vector<u8>(Walker()->m_aucPayload.begin(), Walker()->m_aucPayload.begin() + 4),
					  (std::vector<u8>{0x40, 0x40, 0, 0})) << "walking to x = 3";
			EXPECT_EQ(Walker()->m_aucPayload[19], 46) << "following 302";
		}
		else
			EXPECT_TRUE(Log().empty());
		Touch().DestroyKnowledgeByGuid(rxCase.m_uStriker);
		Destroy(pxMelee);
	}
}

// The attack ends at the next update when the target is dazed, dead, switched off, gone, or of a
// side the character does not hate.
TEST_F(Quor_Melee, TheAttackEndsWhenTheTargetIsNoLongerWorthIt)
{
	struct
	{
		const char* m_pcName;
		bool m_bEnds;
		std::function<void(Vand_ServerEntity_Actor&)> m_fnChange;
	} const axCases[] = {
		{"still worth it", false, [](Vand_ServerEntity_Actor&) {}},
		{"dazed", true, [](Vand_ServerEntity_Actor& rx) { rx.SetActorFlag(Vand_ServerEntity_Actor::kuIsDazed, true); }},
		{"dead", true, [](Vand_ServerEntity_Actor& rx) { rx.m_fHealth = 0.0f; }},
		{"switched off", true, [](Vand_ServerEntity_Actor& rx) { rx.SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, false); }},
		{"friendly", true, [](Vand_ServerEntity_Actor& rx) { rx.m_eAllegiance = VAND_ALLEGIANCE_FRIENDLY; }},
		{"gone", true,
		 [this](Vand_ServerEntity_Actor& rx) {
			 Vision().DestroyKnowledgeByGuid(kuTarget_ProjectBehaviourMelee);
			 delete &rx;
		 }},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_pcName);
		Melee* pxMelee = Attacking(V(0, 0, 1.5f));
		Frame({pxMelee});
		EXPECT_FALSE(pxMelee->IsFinished());
		rxCase.m_fnChange(Actor(kuTarget_ProjectBehaviourMelee));
		Frame({pxMelee});
		EXPECT_EQ(pxMelee->IsFinished(), rxCase.m_bEnds);
		Destroy(pxMelee);
		if (Vand_ServerEntity_Actor* pxTarget = Vand_ServerEntity_Actor::FindEntity(kuTarget_ProjectBehaviourMelee))
		{
			pxTarget->SetActorFlag(Vand_ServerEntity_Actor::kuIsDazed, false);
			pxTarget->m_fHealth = 100.0f;
			pxTarget->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
			pxTarget->m_eAllegiance = VAND_ALLEGIANCE_ENEMY_TYPE_1;
		}
	}
}

// The first walk-up of an attacker of the one skin makes its target say the first-sighting line when
// it is a Tovik, else the companion standing in for Tovik says it; once in the program's run. Other
// skins never do.
TEST_F(Quor_Melee, TheFirstSightingLineIsSaidOncePerRunForTheOneSkin)
{
	auto* pxTovik = new Vand_ServerEntity_Tovik(2000);
	SetUpActor(*pxTovik, VAND_CHARACTER_TYPE_TOVIK, V(0, 0, 6), true);
	pxTovik->m_eAllegiance = VAND_ALLEGIANCE_PLAYER;
	Kelvo_PhysicalObjectTest_Twin* pxTovikTwin = Kelvo_PhysicalObjectTest::MakeTwin(*pxTovik);
	Vand_ServerActor_NPC* pxBuddy = MakeNPC(VAND_CHARACTER_TYPE_TOVIK, false, V(5, 0, -5));
	Kelvo_PhysicalObjectTest_Twin* pxBuddyTwin = Kelvo_PhysicalObjectTest::MakeTwin(*pxBuddy);
	const u32 uLine = Line(VAND_DIALOGUE_ACTIONNAME_GRUM_FIRST_SIGHTED);
	auto WalkUpTo = [this](u32 uTarget) {
		Melee* pxMelee = Make<Melee>(Melee::TYPE);
		EXPECT_EQ(pxMelee->m_uTargetThreatGuid, uTarget);
		Frame({pxMelee});
		EXPECT_EQ(pxMelee->m_eState, Melee::HEADING_TOWARDS_TARGET);
		Destroy(pxMelee);
	};

	Vision().AddKnowledge(pxTovik);
	WalkUpTo(2000); // the test skin
	EXPECT_TRUE(Lines(*pxTovikTwin).empty());
	EXPECT_FALSE(Melee::s_bFirstSightingLinePlayed);

	m_pxSelf->m_uSkinID = Melee::kuFirstSightingSkin;
	Vision().DestroyKnowledgeByGuid(2000);
	See(V(0, 0, 6));
	WalkUpTo(kuTarget_ProjectBehaviourMelee);
	EXPECT_EQ(Lines(*pxBuddyTwin), std::vector<u32>{uLine}) << "a target that is no Tovik: the companion says it";
	Vision().DestroyKnowledgeByGuid(kuTarget_ProjectBehaviourMelee);
	Vision().AddKnowledge(pxTovik);
	WalkUpTo(2000);
	WalkUpTo(2000);
	EXPECT_TRUE(Lines(*pxTovikTwin).empty()) << "said once in the run";
	EXPECT_EQ(Lines(*pxBuddyTwin).size(), 1u);

	Melee::s_bFirstSightingLinePlayed = false; // as in a new run
	WalkUpTo(2000);
	EXPECT_EQ(Lines(*pxTovikTwin), std::vector<u32>{uLine});
	EXPECT_EQ(Lines(*pxBuddyTwin).size(), 1u);
}

// A combo landed on the character makes the melee attack under its top behaviour ready to strike at
// once; without one, or with an empty stack, nothing happens.
TEST_F(Quor_Melee, AComboMakesTheMeleeChildReadyToStrike)
{
	SetWeapon(Vand_ServerActor_NPC::WEAPON_MELEE, 0.0f, 2.0f, 1.7f);
	Brain().DoMeleeCombo();
	See(V(0, 0, 1.5f));
	auto* pxGrunt = Make<Quor_Project_BehaviourManager_Grunt>(Quor_Project_BehaviourManager_Grunt::TYPE);
	pxGrunt->m_uTargetGuid = kuTarget_ProjectBehaviourMelee;
	Brain().m_pxFirstBehaviour = pxGrunt;
	Brain().DoMeleeCombo();
	ASSERT_TRUE(pxGrunt->RequestAttack(Quor_Project_BehaviourManager_Grunt::MELEEING));
	auto* pxMelee = static_cast<Melee*>(pxGrunt->m_pxChild);
	ASSERT_EQ(pxMelee->GetType(), Melee::TYPE);
	Brain().DoMeleeCombo();
	EXPECT_EQ(pxMelee->m_fMeleeTimer, 1.7f);
	Brain().m_pxFirstBehaviour = nullptr;
}
