// The companion on the senses' small world with server players, its melee and ranged children stood in
// for by recording behaviours (its follow and daze children are the real ones): which player it
// follows, which fights near the player it joins and with which attack, the switch across the ranged
// minimum, the end of a fight, the hand-over to the standard enemy's manager for guard duty, daze, and
// the partner with no player at all.
#include <gtest/gtest.h>

#include <string>

#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_BuddyAI.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_FollowActor.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_Dazed.h"
#include "Tests/Project/Vandrels/Quor/Behaviours/Quor_RecordingBrainTest.h"

namespace
{
typedef Quor_Project_Behaviour_BuddyAI Buddy;
typedef Quor_Project_Behaviour_FollowActor Follow;
typedef Quor_Project_Brain Brain_;
typedef Kelvo_Vector_3 V;
constexpr u32 kuThreat_ProjectBehaviourBuddyAI = 301;

class Quor_BuddyAI : public Quor_RecordingBrainTest
{
protected:
	void SetUp() override
	{
		Quor_RecordingBrainTest::SetUp();
		m_pxBrain->m_auStandIns = {Buddy::TYPE_MELEE, Buddy::TYPE_RANGED};
		m_pxSelf->m_uBehaviourManager = Buddy::TYPE;
	}
	// A server player (Tovik's classification) at the place, controlled by a human when owned.
	Vand_ServerEntity_Player* Player(u32 uGuid, bool bOwned, const V& xAt = V(0, 0, 5))
	{
		Vand_ServerEntity_Player* pxPlayer = MakePlayer(uGuid, VAND_CHARACTER_TYPE_TOVIK, 0x800A, xAt);
		pxPlayer->m_uOwnerGUID = bOwned ? 1000u : 999u;
		return pxPlayer;
	}
	// The attacks the partner has: melee, and ranged with its band.
	void Attacks(bool bMelee, bool bRanged, f32 fRangedMin = 5.0f, f32 fRangedMax = 15.0f) const
	{
		Brain().SetBrainFlag(Brain_::kuHasMeleeAttack, bMelee);
		Brain().SetBrainFlag(Brain_::kuHasRangedAttack, bRanged);
		SetWeapon(Vand_ServerActor_NPC::WEAPON_RANGED, fRangedMin, fRangedMax);
	}
	const Follow* FollowChild(const Buddy* pxBuddy) const
	{
		return static_cast<const Follow*>(Quor_Behaviour::GetChildWithType(pxBuddy, Follow::TYPE, false));
	}
	// A companion following the player, in a fight with actor 301 at the position.
	Buddy* Fighting(const V& xThreat)
	{
		Buddy* pxBuddy = Make<Buddy>(Buddy::TYPE);
		See(xThreat);
		Tick(pxBuddy);
		Brain().SetCurrentTargetGuid(kuThreat_ProjectBehaviourBuddyAI); // as the attack child would
		Log().clear();
		return pxBuddy;
	}
};
} // namespace

// Player 2000 (first in the registry) is nobody's, 2001 and 2002 are controlled by humans: the partner
// follows 2001. With none controlled it follows the last visited. Activation succeeds either way.
TEST_F(Quor_BuddyAI, FollowsTheFirstPlayerAHumanControls)
{
	Player(2000, false);
	Vand_ServerEntity_Player* pxSecond = Player(2001, true);
	Vand_ServerEntity_Player* pxThird = Player(2002, true);
	Buddy* pxBuddy = Make<Buddy>(Buddy::TYPE);
	EXPECT_TRUE(m_bLastActivated);
	EXPECT_STREQ(pxBuddy->GetDebugTypeName(), "Buddy AI");
	EXPECT_STREQ(pxBuddy->GetDebugState(), "Following");
	ASSERT_NE(FollowChild(pxBuddy), nullptr);
	EXPECT_EQ(FollowChild(pxBuddy)->m_uActorToFollowGuid, 2001u);
	EXPECT_TRUE(FollowChild(pxBuddy)->IsActivated());
	Destroy(pxBuddy);

	pxSecond->m_uOwnerGUID = 999;
	pxThird->m_uOwnerGUID = 999;
	pxBuddy = Make<Buddy>(Buddy::TYPE);
	ASSERT_NE(FollowChild(pxBuddy), nullptr);
	EXPECT_EQ(FollowChild(pxBuddy)->m_uActorToFollowGuid, 2002u);
}

// With no server player the partner activates, stands still and makes nothing; once a player is
// there it follows at its next update.
TEST_F(Quor_BuddyAI, WithoutAPlayerStandsStillUntilOneComes)
{
	Buddy* pxBuddy = Make<Buddy>(Buddy::TYPE);
	EXPECT_TRUE(m_bLastActivated);
	EXPECT_EQ(pxBuddy->m_eState, Buddy::UNSET);
	Brain().m_uCodeAnimFlags = 0x4; // running
	See(V(0, 0, 3));
	Tick(pxBuddy);
	EXPECT_EQ(pxBuddy->m_eState, Buddy::UNSET);
	EXPECT_EQ(pxBuddy->m_pxChild, nullptr);
	EXPECT_EQ(Brain().m_uCodeAnimFlags, Brain_::kuCodeAnimIdle) << "stood still";
	EXPECT_STREQ(pxBuddy->GetDebugState(), "UNSET");

	Player(2001, true, V(0, 0, 20));
	Tick(pxBuddy);
	EXPECT_EQ(pxBuddy->m_eState, Buddy::FOLLOWING);
	ASSERT_NE(FollowChild(pxBuddy), nullptr);
	EXPECT_TRUE(FollowChild(pxBuddy)->IsActivated());
}

// The partner at the origin joins a fight when the threat is within 13 m of the player (or within its
// ranged reach of the player) and the player within 15 m of the partner, whatever the threat's distance
// to the partner; the attack follows from its distance to the partner and the partner's attacks.
TEST_F(Quor_BuddyAI, JoinsFightsNearThePlayerWithTheAttackTheDistanceCalls)
{
	struct Case
	{
		const char* m_szCase;
		V m_xPlayer, m_xThreat;
		bool m_bMelee, m_bRanged;
		Buddy::State m_eState;
	} axCases[] = {
		{"threat 12 m from the player", V(0, 0, -8), V(0, 0, 4), true, false, Buddy::MELEEING},
		{"threat 14 m from the player, 4 m from the partner", V(0, 0, -10), V(0, 0, 4), true, false, Buddy::FOLLOWING},
		{"threat at exactly 13 m", V(0, 0, -9), V(0, 0, 4), true, false, Buddy::MELEEING},
		{"player 16 m away", V(0, 0, -16), V(0, 0, -6), true, false, Buddy::FOLLOWING},
		{"threat 14 m from the player, in the ranged reach", V(0, 0, -8), V(0, 0, 6), true, true, Buddy::RANGE_ATTACKING},
		{"threat 16 m from the player, beyond the ranged reach", V(0, 0, -8), V(0, 0, 8), true, true, Buddy::FOLLOWING},
		{"target inside the ranged minimum", V(0, 0, -8), V(0, 0, 4), true, true, Buddy::MELEEING},
		{"ranged only, target inside the ranged minimum", V(0, 0, -8), V(0, 0, 4), false, true, Buddy::MELEEING},
		{"ranged only, beyond the minimum", V(0, 0, -8), V(0, 0, 6), false, true, Buddy::RANGE_ATTACKING},
		{"no attack", V(0, 0, -8), V(0, 0, 4), false, false, Buddy::UNSET},
	};
	Vand_ServerEntity_Player* pxPlayer = Player(2001, true);
	for (const Case& c : axCases)
	{
		SCOPED_TRACE(c.m_szCase);
		Attacks(c.m_bMelee, c.m_bRanged);
		pxPlayer->SetPosition(c.m_xPlayer);
		Buddy* pxBuddy = Make<Buddy>(Buddy::TYPE);
		See(c.m_xThreat);
		Log().clear();
		Tick(pxBuddy);
		EXPECT_EQ(pxBuddy->m_eState, c.m_eState);
		const bool bFought = c.m_eState != Buddy::FOLLOWING;
		EXPECT_EQ(FollowChild(pxBuddy) != nullptr, !bFought);
		const char* szMade = c.m_eState == Buddy::MELEEING ? "1000 made" : c.m_eState == Buddy::RANGE_ATTACKING ? "1015 made" : nullptr;
		EXPECT_EQ(Log(), szMade ? std::vector<std::string>{szMade} : std::vector<std::string>{});
		if (c.m_eState == Buddy::UNSET)
		{
			Tick(pxBuddy);
			EXPECT_EQ(pxBuddy->m_eState, Buddy::FOLLOWING) << "follows again from UNSET";
		}
		Destroy(pxBuddy);
		Vision().DestroyKnowledgeByGuid(kuThreat_ProjectBehaviourBuddyAI);
	}
}

// Fighting its target, the partner switches to melee inside the ranged minimum (the melee made before
// the ranged child goes) and back to ranged beyond it; a switch whose child cannot be made keeps the
// fight as it is. The fight ends, and the partner follows again, when its child finishes or the player
// is more than 15 m away.
TEST_F(Quor_BuddyAI, SwitchesAcrossTheRangedMinimumAndFollowsAgainAfter)
{
	Attacks(true, true);
	Vand_ServerEntity_Player* pxPlayer = Player(2001, true);
	Buddy* pxBuddy = Fighting(V(0, 0, 8));
	ASSERT_EQ(pxBuddy->m_eState, Buddy::RANGE_ATTACKING);
	EXPECT_STREQ(pxBuddy->GetDebugState(), "Range Attack");

	Actor(kuThreat_ProjectBehaviourBuddyAI).SetPosition(V(0, 0, 4));
	m_pxBrain->m_bRefuse = true;
	Tick(pxBuddy);
	EXPECT_EQ(pxBuddy->m_eState, Buddy::RANGE_ATTACKING);
	EXPECT_TRUE(Log().empty());
	m_pxBrain->m_bRefuse = false;
	Tick(pxBuddy);
	EXPECT_EQ(pxBuddy->m_eState, Buddy::MELEEING);
	EXPECT_STREQ(pxBuddy->GetDebugState(), "Melee Attack");
	EXPECT_EQ(Log(), (std::vector<std::string>{"1000 made", "1015 deactivated", "1015 destroyed"}));

	Actor(kuThreat_ProjectBehaviourBuddyAI).SetPosition(V(0, 0, 5)); // at the minimum: no switch either way
	Log().clear();
	Tick(pxBuddy);
	EXPECT_EQ(pxBuddy->m_eState, Buddy::MELEEING);
	Actor(kuThreat_ProjectBehaviourBuddyAI).SetPosition(V(0, 0, 6));
	Tick(pxBuddy);
	EXPECT_EQ(pxBuddy->m_eState, Buddy::RANGE_ATTACKING);
	EXPECT_EQ(Log(), (std::vector<std::string>{"1015 made", "1000 deactivated", "1000 destroyed"}));

	// Ranged only: no switch to melee in the middle of the fight.
	Brain().SetBrainFlag(Brain_::kuHasMeleeAttack, false);
	Actor(kuThreat_ProjectBehaviourBuddyAI).SetPosition(V(0, 0, 3));
	Tick(pxBuddy);
	EXPECT_EQ(pxBuddy->m_eState, Buddy::RANGE_ATTACKING);

	Log().clear();
	m_pxBrain->m_pxLastStandIn->SetFinished(true);
	Tick(pxBuddy);
	EXPECT_EQ(pxBuddy->m_eState, Buddy::FOLLOWING);
	EXPECT_EQ(Log(), (std::vector<std::string>{"1015 deactivated", "1015 destroyed"}));
	ASSERT_NE(FollowChild(pxBuddy), nullptr);
	EXPECT_TRUE(FollowChild(pxBuddy)->IsActivated());
	Destroy(pxBuddy);

	Brain().SetBrainFlag(Brain_::kuHasMeleeAttack, true);
	Vision().DestroyKnowledgeByGuid(kuThreat_ProjectBehaviourBuddyAI);
	pxBuddy = Fighting(V(0, 0, 3));
	ASSERT_EQ(pxBuddy->m_eState, Buddy::MELEEING);
	pxPlayer->SetPosition(V(0, 0, 15.5f));
	Tick(pxBuddy);
	EXPECT_EQ(pxBuddy->m_eState, Buddy::FOLLOWING) << "the player went off";
	EXPECT_EQ(Log(), (std::vector<std::string>{"1000 deactivated", "1000 destroyed"}));
}

// Given a guard zone the partner drops its child and asks its brain (message 32800 to itself, every
// byte set) for a standard enemy's manager, which runs on top of it.
TEST_F(Quor_BuddyAI, HandsGuardDutyToTheStandardEnemysManager)
{
	Player(2001, true);
	Buddy* pxBuddy = Make<Buddy>(Buddy::TYPE);
	Brain().m_uCurrentGuardZone = 20;
	s_axServerTrace.clear();
	Tick(pxBuddy);
	EXPECT_EQ(pxBuddy->m_eState, Buddy::UNSET);
	EXPECT_EQ(pxBuddy->m_pxChild, nullptr);
	EXPECT_EQ(s_axServerTrace, (std::vector<std::string>{"0x8020 to 300 from 300: 0 1011 300 0"}));
	ASSERT_NE(Brain().m_pxFirstBehaviour, nullptr);
	EXPECT_EQ(Brain().m_pxFirstBehaviour->GetType(), 1011u);
}

// A daze drops the follow for a Dazed child; afterwards the partner follows again. Not dazed but
// unable to move, it stands with no child ("Set Not to Move").
TEST_F(Quor_BuddyAI, DazedAndUnableToMove)
{
	Player(2001, true);
	Buddy* pxBuddy = Make<Buddy>(Buddy::TYPE);
	m_pxSelf->SetActorFlag(Vand_ServerEntity_Actor::kuIsDazed, true);
	Tick(pxBuddy);
	EXPECT_EQ(pxBuddy->m_eState, Buddy::DAZED);
	EXPECT_EQ(FollowChild(pxBuddy), nullptr);
	EXPECT_NE(Quor_Behaviour::GetChildWithType(pxBuddy, Quor_Project_Behaviour_Shared_Dazed::TYPE, false), nullptr);
	Tick(pxBuddy);
	EXPECT_EQ(pxBuddy->m_eState, Buddy::DAZED);

	m_pxSelf->SetActorFlag(Vand_ServerEntity_Actor::kuIsDazed, false);
	Tick(pxBuddy);
	EXPECT_EQ(pxBuddy->m_eState, Buddy::UNSET);
	EXPECT_EQ(pxBuddy->m_pxChild, nullptr);
	Tick(pxBuddy);
	EXPECT_EQ(pxBuddy->m_eState, Buddy::FOLLOWING);

	Brain().SetBrainFlag(Brain_::kuCanMove, false);
	Tick(pxBuddy);
	EXPECT_EQ(pxBuddy->m_eState, Buddy::UNSET);
	EXPECT_EQ(pxBuddy->m_pxChild, nullptr);
	EXPECT_STREQ(pxBuddy->GetDebugState(), "Set Not to Move");
	Tick(pxBuddy);
	EXPECT_EQ(pxBuddy->m_pxChild, nullptr) << "no follow while it cannot move";
}

// With no fight to join, the partner turns towards the player while its follow stands still.
TEST_F(Quor_BuddyAI, FacesThePlayerWhileItsFollowStandsStill)
{
	Player(2001, true, V(6, 0, 0));
	Buddy* pxBuddy = Make<Buddy>(Buddy::TYPE);
	const V xBefore = Facing();
	for (int i = 0; i < 10; ++i)
		Tick(pxBuddy);
	ASSERT_EQ(FollowChild(pxBuddy)->m_eState, Follow::STANDING_STILL);
	EXPECT_NEAR(xBefore.z, 1.0f, 1e-5f);
	EXPECT_NEAR(Facing().x, 1.0f, 1e-3f) << "turned a quarter turn to the player at +X";
}
