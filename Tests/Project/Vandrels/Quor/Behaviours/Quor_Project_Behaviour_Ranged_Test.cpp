// The ranged attack on the senses' small world, its walkers (GetToPosition towards, GetAwayFromPosition
// away) stood in for by recording behaviours: what the band's exact edges and its inside and outside
// make the attacker do, firing at the fire delay with and without a ranged weapon and without taking
// turns, switching to firing in the middle of a walk and turning a walk round, and a band whose
// minimum is 0.
#include <gtest/gtest.h>

#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Ranged.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"
#include "Tests/Project/Vandrels/Quor/Behaviours/Quor_RecordingBrainTest.h"

namespace
{
typedef Quor_Project_Behaviour_Ranged Ranged;
typedef Quor_Project_Tactical_System Tactics;
typedef Kelvo_Vector_3 V;
constexpr u32 kuTarget_ProjectBehaviourRanged = 301;
constexpr u32 kuGetTo = 1003;
constexpr u32 kuGetAway = 1001;

// The big-endian bytes of a float.
std::vector<u8> Bytes(f32 f)
{
	u32 u;
	std::memcpy(&u, &f, 4);
	return {u8(u >> 24), u8(u >> 16), u8(u >> 8), u8(u)};
}

class Quor_Ranged : public Quor_RecordingBrainTest
{
protected:
	void SetUp() override
	{
		Quor_RecordingBrainTest::SetUp();
		m_pxBrain->m_auStandIns = {kuGetTo, kuGetAway};
		// A fire delay a little off a whole number of frames, so that sums of 0.1 s pass it cleanly.
		SetWeapon(Vand_ServerActor_NPC::WEAPON_RANGED, 4.0f, 10.0f, 1.05f);
		Tactics::AllocateStaticArrays();
	}
	void TearDown() override
	{
		Tactics::DeleteStaticArrays();
		Quor_RecordingBrainTest::TearDown();
	}
	// A ranged attack on actor 301, seen at the position.
	Ranged* Attacking(const V& xAt)
	{
		See(xAt);
		Ranged* pxRanged = m_pxLast = Make<Ranged>(Ranged::TYPE);
		EXPECT_TRUE(m_bLastActivated);
		return pxRanged;
	}
	Quor_StandIn* Walker(u32 uType) const
	{
		return static_cast<Quor_StandIn*>(Quor_Behaviour::GetChildWithType(m_pxLast, uType, false));
	}
	bool FireRequested() const
	{
		return (m_pxSelf->m_uActorFlags & Vand_ServerEntity_Actor::kuRangedFireRequested) != 0;
	}

	Ranged* m_pxLast = nullptr;
};

struct BandCase
{
	f32 m_fDistance;
	u32 m_uState; // after the first update
	u32 m_uWalker; // made, 0 none
	f32 m_fRange; // the walker's
};
} // namespace

// The band (4, 10) excludes both ends: at exactly 4 or 10 m the attacker only stands; nearer it backs
// away to the minimum, farther it walks up within 1 m, inside it attacks. Every byte of the walkers'
// message is set.
TEST_F(Quor_Ranged, TheBandAndItsExactEdges)
{
	const BandCase axCases[] = {
		{3.9f, Ranged::HEADING_AWAY_FROM_TARGET, kuGetAway, 4.0f},
		{4.0f, Ranged::UNSET, 0, 0.0f},
		{4.1f, Ranged::ATTACKING, 0, 0.0f},
		{9.9f, Ranged::ATTACKING, 0, 0.0f},
		{10.0f, Ranged::UNSET, 0, 0.0f},
		{10.1f, Ranged::HEADING_TOWARDS_TARGET, kuGetTo, 1.0f},
	};
	for (const BandCase& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_fDistance);
		Ranged* pxRanged = Attacking(V(0, 0, rxCase.m_fDistance));
		EXPECT_EQ(pxRanged->m_fMinWeaponDistanceSq, 16.0f);
		EXPECT_EQ(pxRanged->m_fMaxWeaponDistanceSq, 100.0f);
		EXPECT_EQ(Brain().GetCurrentTargetGuid(), kuTarget_ProjectBehaviourRanged);
		Log().clear();
		Tick(pxRanged);
		EXPECT_EQ(pxRanged->m_eState, rxCase.m_uState);
		if (rxCase.m_uWalker)
		{
			ASSERT_EQ(Log(), std::vector<std::string>{std::to_string(rxCase.m_uWalker) + " made"});
			std::vector<u8> aucExpected = {0, 0, 0, 0, 0, 0, 0, 0};
			for (const std::vector<u8>& aucPart : {Bytes(rxCase.m_fDistance), Bytes(rxCase.m_fRange)})
				aucExpected.insert(aucExpected.end(), aucPart.begin(), aucPart.end());
			aucExpected.insert(aucExpected.end(), {0, 0, 1, 45, 0, 0, 0, 0});
			EXPECT_EQ(Walker(rxCase.m_uWalker)->m_usMsgID, 32769);
			EXPECT_EQ(Walker(rxCase.m_uWalker)->m_aucPayload, aucExpected);
		}
		else
			EXPECT_TRUE(Log().empty());
		Destroy(pxRanged);
		EXPECT_EQ(Brain().GetCurrentTargetGuid(), 999u);
	}

	// Attacking, with the target at an edge beside it: it keeps turning to it and never fires.
	for (const V& xEdge : {V(4, 0, 0), V(10, 0, 0)})
	{
		SCOPED_TRACE(xEdge.x);
		m_pxSelf->SetOrientation(Heading(0.0f));
		Ranged* pxRanged = Attacking(V(0, 0, 7));
		Tick(pxRanged);
		ASSERT_EQ(pxRanged->m_eState, Ranged::ATTACKING);
		Actor(kuTarget_ProjectBehaviourRanged).SetPosition(xEdge);
		Log().clear();
		for (int i = 0; i < 30; ++i)
			Tick(pxRanged);
		EXPECT_EQ(pxRanged->m_eState, Ranged::ATTACKING);
		EXPECT_EQ(pxRanged->m_fFireTimer, 0.0f);
		EXPECT_FALSE(FireRequested());
		EXPECT_TRUE(Log().empty());
		EXPECT_GT(Facing() * V(1, 0, 0), 0.999f);
		Destroy(pxRanged);
	}
}

// Inside the band and facing the target the attacker fires each time it has been ready for longer
// than the fire delay: a throw without a ranged weapon, a swing with one. It takes no turn: a target
// held in the melee registry is fired at all the same, and firing holds nothing there.
TEST_F(Quor_Ranged, FiresAtTheFireDelayWithoutTakingTurns)
{
	for (bool bWeapon : {false, true})
	{
		SCOPED_TRACE(bWeapon ? "a ranged weapon" : "throwing");
		m_pxSelf->m_uRangedWeapon = bWeapon ? Kelvo_GetHashID("Sling") : 0;
		Tactics::AllocateStaticArrays();
		Ranged* pxRanged = Attacking(V(0, 0, 7));
		Tick(pxRanged);
		ASSERT_EQ(pxRanged->m_eState, Ranged::ATTACKING);
		int iFrame = 1;
		for (; iFrame <= 20; ++iFrame)
		{
			Tick(pxRanged);
			if (FireRequested() || (Brain().m_uCodeAnimFlags & Quor_Project_Brain::kuCodeAnimSwing))
				break;
			EXPECT_NE(Brain().m_uCodeAnimFlags & Quor_Project_Brain::kuCodeAnimReady, 0u);
		}
		EXPECT_EQ(iFrame, 11) << "the timer passes 1.05 s at the eleventh frame";
		EXPECT_EQ(FireRequested(), !bWeapon);
		EXPECT_EQ(Brain().m_uCodeAnimFlags & (Quor_Project_Brain::kuCodeAnimSwing | Quor_Project_Brain::kuCodeAnimReady),
				  bWeapon ? Quor_Project_Brain::kuCodeAnimSwing : Quor_Project_Brain::kuCodeAnimReady);
		EXPECT_EQ(pxRanged->m_fFireTimer, 0.0f);
		EXPECT_FALSE(Tactics::IsTargetBeingAttacked(kuTarget_ProjectBehaviourRanged));

		m_pxSelf->SetActorFlag(Vand_ServerEntity_Actor::kuRangedFireRequested, false);
		Tactics::RegisterTargetBeingAttacked(kuTarget_ProjectBehaviourRanged, 100.0f);
		for (int i = 0; i < 11; ++i)
			Tick(pxRanged);
		EXPECT_TRUE(FireRequested() || (Brain().m_uCodeAnimFlags & Quor_Project_Brain::kuCodeAnimSwing)) << "fired at a held target";
		m_pxSelf->SetActorFlag(Vand_ServerEntity_Actor::kuRangedFireRequested, false);
		Destroy(pxRanged);
	}

	// A target the character does not hate ends the attack.
	Ranged* pxRanged = Attacking(V(0, 0, 7));
	Actor(kuTarget_ProjectBehaviourRanged).m_eAllegiance = VAND_ALLEGIANCE_FRIENDLY;
	Tick(pxRanged);
	EXPECT_TRUE(pxRanged->IsFinished());
}

// A walk gives way to firing as soon as the target is inside the band, whichever way it went; a
// target leaving the band sends the attacker walking at once, and the fire timer starts again on its
// return. A walk turns round when the target crosses the band, and a walk that arrives, fails or
// cannot be turned round ends in UNSET.
TEST_F(Quor_Ranged, SwitchesToFiringMidWalkAndTurnsWalksRound)
{
	Ranged* pxRanged = Attacking(V(0, 0, 12));
	Tick(pxRanged);
	ASSERT_EQ(pxRanged->m_eState, Ranged::HEADING_TOWARDS_TARGET);
	Actor(kuTarget_ProjectBehaviourRanged).SetPosition(V(0, 0, 7));
	Log().clear();
	Tick(pxRanged);
	EXPECT_EQ(pxRanged->m_eState, Ranged::ATTACKING);
	EXPECT_EQ(Log(), (std::vector<std::string>{"1003 deactivated", "1003 destroyed"}));

	pxRanged->m_fFireTimer = 0.5f;
	Actor(kuTarget_ProjectBehaviourRanged).SetPosition(V(0, 0, 2));
	Tick(pxRanged);
	EXPECT_EQ(pxRanged->m_eState, Ranged::HEADING_AWAY_FROM_TARGET);
	ASSERT_NE(Walker(kuGetAway), nullptr);
	Actor(kuTarget_ProjectBehaviourRanged).SetPosition(V(0, 0, 7));
	Log().clear();
	Tick(pxRanged);
	EXPECT_EQ(pxRanged->m_eState, Ranged::ATTACKING);
	EXPECT_EQ(Log(), (std::vector<std::string>{"1001 deactivated", "1001 destroyed"}));
	EXPECT_EQ(pxRanged->m_fFireTimer, 0.0f) << "from 0 again";

	// Turning round: towards, then away, then towards again.
	Actor(kuTarget_ProjectBehaviourRanged).SetPosition(V(0, 0, 12));
	Tick(pxRanged);
	ASSERT_EQ(pxRanged->m_eState, Ranged::HEADING_TOWARDS_TARGET);
	Actor(kuTarget_ProjectBehaviourRanged).SetPosition(V(0, 0, 2));
	Log().clear();
	Tick(pxRanged);
	EXPECT_EQ(pxRanged->m_eState, Ranged::HEADING_AWAY_FROM_TARGET);
	EXPECT_EQ(Log(), (std::vector<std::string>{"1001 made", "1003 deactivated", "1003 destroyed"}));
	Actor(kuTarget_ProjectBehaviourRanged).SetPosition(V(0, 0, 12));
	Tick(pxRanged);
	EXPECT_EQ(pxRanged->m_eState, Ranged::HEADING_TOWARDS_TARGET);
	EXPECT_EQ(Walker(kuGetAway), nullptr);

	// A turn that cannot be made, then walks that arrive or fail.
	m_pxBrain->m_bRefuse = true;
	Actor(kuTarget_ProjectBehaviourRanged).SetPosition(V(0, 0, 2));
	Tick(pxRanged);
	EXPECT_EQ(pxRanged->m_eState, Ranged::UNSET);
	EXPECT_EQ(Walker(kuGetTo), nullptr);
	Tick(pxRanged);
	EXPECT_EQ(pxRanged->m_eState, Ranged::UNSET) << "no walker to be had: it stays";
	m_pxBrain->m_bRefuse = false;
	for (bool bArrives : {true, false})
	{
		Tick(pxRanged);
		ASSERT_EQ(pxRanged->m_eState, Ranged::HEADING_AWAY_FROM_TARGET);
		if (bArrives)
			Walker(kuGetAway)->SetFinished(true);
		else
			Walker(kuGetAway)->SetInError(true);
		Tick(pxRanged);
		EXPECT_EQ(pxRanged->m_eState, Ranged::UNSET);
		EXPECT_EQ(Walker(kuGetAway), nullptr);
	}
}

// With a band from 0 the attacker never backs away: any distance up to the maximum is fired from, and
// only a target on the very spot (distance 0, an end of the band) leaves it standing.
TEST_F(Quor_Ranged, AMinimumOfZeroNeverBacksAway)
{
	SetWeapon(Vand_ServerActor_NPC::WEAPON_RANGED, 0.0f, 10.0f, 1.05f);
	const BandCase axCases[] = {
		{0.0f, Ranged::UNSET, 0, 0.0f},
		{0.05f, Ranged::ATTACKING, 0, 0.0f},
		{1.0f, Ranged::ATTACKING, 0, 0.0f},
	};
	for (const BandCase& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_fDistance);
		Ranged* pxRanged = Attacking(V(0, 0, rxCase.m_fDistance));
		Log().clear();
		for (int i = 0; i < 20; ++i)
			Tick(pxRanged);
		EXPECT_EQ(pxRanged->m_eState, rxCase.m_uState);
		EXPECT_TRUE(Log().empty());
		EXPECT_EQ(FireRequested(), rxCase.m_uState == Ranged::ATTACKING) << "fired from that close";
		m_pxSelf->SetActorFlag(Vand_ServerEntity_Actor::kuRangedFireRequested, false);
		Destroy(pxRanged);
	}
}

// Struck by someone else once the switch-target time is up, the attacker starts over (its walk ends)
// and walks up to the striker in the same update.
TEST_F(Quor_Ranged, AStrikerTakesOverAfterTheSwitchTargetTime)
{
	Touch().m_fSensitivity = 1.0f;
	Actor(302).SetPosition(V(0, 0, 15));
	Ranged* pxRanged = Attacking(V(0, 0, 12));
	Tick(pxRanged);
	ASSERT_EQ(pxRanged->m_eState, Ranged::HEADING_TOWARDS_TARGET);
	Tick(pxRanged, 7.75f);
	Brain().CreateTouchKnowledge(302, 0, 10.0f, V(0, 0, 15), V(0, 0, -1), 0);
	Tick(pxRanged);
	EXPECT_EQ(pxRanged->m_uTargetThreatGuid, kuTarget_ProjectBehaviourRanged) << "7.95 s after the target was chosen";
	Log().clear();
	Tick(pxRanged);
	EXPECT_EQ(pxRanged->m_uTargetThreatGuid, 302u);
	EXPECT_EQ(Brain().GetCurrentTargetGuid(), 302u);
	EXPECT_EQ(pxRanged->m_eState, Ranged::HEADING_TOWARDS_TARGET);
	EXPECT_EQ(Log(), (std::vector<std::string>{"1003 deactivated", "1003 destroyed", "1003 made"}));
	EXPECT_EQ(Walker(kuGetTo)->m_aucPayload[19], 46) << "following 302";
}
