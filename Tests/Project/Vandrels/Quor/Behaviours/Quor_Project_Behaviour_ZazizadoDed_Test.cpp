// The stubborn ape's behaviour on its own brain's 0.1 s schedule, with the gamescene behaviour that
// walks it replaced by a recording stand-in: the fetch under two walks, the 1.0 s decision, the 0.5 s
// release, the 2.0 s taunt, who counts as a target (34.9 and 35.0 m, health, a forced target), and
// Jorv picked one time in three over a seeded run.
#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_ZazizadoDed.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_Projectile_Types.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_ZazizadoDed.h"
#include "Tests/Project/Vandrels/Quor/Behaviours/Quor_RecordingBrainTest.h"

namespace
{
typedef Quor_Project_Behaviour_ZazizadoDed Zaz;
typedef Kelvo_Vector_3 V;
constexpr u32 kuApe = 360, kuJorvGuid_ProjectBehaviourZazizadoDed = 2001, kuWennGuid = 2002;

// The ape keeping the barrel launches it sends itself instead of making barrels.
class Quor_ZazizadoDedTest_Ape : public Vand_ServerActor_ZazizadoDed
{
public:
	explicit Quor_ZazizadoDedTest_Ape(u32 uGuid)
		: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1), Vand_ServerActor_ZazizadoDed(uGuid)
	{
	}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		if (pxMsg && pxMsg->GetMsgID() == Vand_Msg_CreateProjectile::MSG_ID)
		{
			m_axLaunches.push_back(*pxMsg->GetPayload<Vand_Msg_CreateProjectile>());
			return true;
		}
		return Vand_ServerActor_ZazizadoDed::HandleMessage(pxMsg);
	}
	std::vector<Vand_Msg_CreateProjectile> m_axLaunches;
};

class Quor_ZazizadoDed : public Quor_RecordingBrainTest
{
protected:
	void SetUp() override
	{
		Quor_RecordingBrainTest::SetUp();
		m_pxApe = new Quor_ZazizadoDedTest_Ape(kuApe);
		SetUpActor(*m_pxApe, VAND_CHARACTER_TYPE_GENERIC_ACTOR, {0, 0, 0}, true);
		m_pxApeBrain = GiveRecordingBrain(*m_pxApe);
		m_pxApeBrain->m_auStandIns = {Quor_Behaviour::TYPE_GAMESCENE};
		m_pxJorv = MakePlayer(kuJorvGuid_ProjectBehaviourZazizadoDed, VAND_CHARACTER_TYPE_JORV, 0x8009, V(0, 0, 80));
		m_pxWenn = MakePlayer(kuWennGuid, VAND_CHARACTER_TYPE_WENN, 0x800B, V(0, 0, 80));
		Quor_Behaviour* pxMade = m_pxApeBrain->CreateBehaviour(Zaz::TYPE, nullptr);
		ASSERT_NE(pxMade, nullptr);
		ASSERT_TRUE(m_pxApeBrain->PushBehaviour(pxMade));
		m_pxZaz = static_cast<Zaz*>(pxMade);
	}
	void TearDown() override
	{
		m_pxApeBrain->DestroyAllBehaviours();
		Quor_RecordingBrainTest::TearDown();
	}
	// Scheduled updates of the ape's brain.
	void Run(int iUpdates = 1) const
	{
		for (int i = 0; i < iUpdates; ++i)
			m_pxApeBrain->UpdateBehaviours(0.1f);
	}
	// The character seen by the ape at the place, at the distance given.
	void SeeAt(Vand_ServerEntity_Actor& rxCharacter, const V& xAt, f32 fDistance) const
	{
		rxCharacter.SetPosition(xAt);
		Quor_Project_Sense_Vision& rxVision = *m_pxApeBrain->m_pxKnowledgeSystem->m_pxProjectVision;
		rxVision.AddKnowledge(&rxCharacter);
		Quor_Knowledge& rxRecord = *rxVision.GetThreatKnowledgeOnGuid(rxCharacter.GetGuid());
		rxRecord.m_xPosition = xAt;
		rxRecord.m_fDistance = fDistance;
	}
	// The behaviour put into the state as a change of state does.
	void Enter(Zaz::ZazizadoDedState eState) const
	{
		m_pxZaz->m_eState = eState;
		m_pxZaz->m_uSubState = 0;
		m_pxZaz->m_bStateInitialised = false;
		m_pxZaz->m_fInStateTimer = 0.0f;
	}
	// Updates until the behaviour leaves the state; -1 after 100.
	int UpdatesInState() const
	{
		const Zaz::ZazizadoDedState eState = m_pxZaz->m_eState;
		for (int i = 1; i <= 100; ++i)
		{
			Run();
			if (m_pxZaz->m_eState != eState)
				return i;
		}
		return -1;
	}
	// The first update whose 0.1 s slices, summed as the timer sums them, come to more than the limit.
	static int FirstUpdateAbove(f32 fLimit)
	{
		f32 fTimer = 0.0f;
		int i = 0;
		while (!(fTimer > fLimit))
		{
			fTimer += 0.1f;
			++i;
		}
		return i;
	}
	// The walk the ape was sent on: the node of the stand-in's message 79; 0 for none.
	u32 WalkingTo() const
	{
		const Quor_StandIn* pxWalk = m_pxApeBrain->m_pxLastStandIn;
		if (!pxWalk || pxWalk->m_usMsgID != 79 || pxWalk->m_aucPayload.size() != 8)
			return 0;
		const std::vector<u8>& a = pxWalk->m_aucPayload;
		return u32(a[4]) << 24 | u32(a[5]) << 16 | u32(a[6]) << 8 | a[7];
	}

	Quor_ZazizadoDedTest_Ape* m_pxApe = nullptr;
	Quor_RecordingBrain* m_pxApeBrain = nullptr;
	Zaz* m_pxZaz = nullptr;
	Vand_ServerEntity_Player* m_pxJorv = nullptr;
	Vand_ServerEntity_Player* m_pxWenn = nullptr;
};
} // namespace

// The ape idles until Jorv is seen, then is walked to the pile (100123) under a gamescene behaviour
// that pauses this one: no step advances until that behaviour is done. Back, it plays the pile's
// animation, grabs a barrel 2 m above itself, waits an update and is walked to the throwing point
// (100122); back again, it holds the barrel.
TEST_F(Quor_ZazizadoDed, IdlesThenFetchesABarrelUnderTwoWalks)
{
	m_pxApeBrain->SetCurrentTargetGuid(4242);
	Run(2);
	EXPECT_EQ(m_pxZaz->m_eState, Zaz::SAS_IDLE);
	EXPECT_EQ(m_pxZaz->m_uApeAtBarrelsGuid, 100123u);
	EXPECT_EQ(m_pxZaz->m_uApeThrowingPointGuid, 100122u);
	EXPECT_EQ(m_pxApeBrain->GetCurrentTargetGuid(), 999u);
	EXPECT_EQ(m_pxApe->m_uAnimID, Zaz::kuAnimIdle);
	EXPECT_EQ(m_pxApe->m_iAnimFlags, 1);
	Run(5);
	EXPECT_EQ(m_pxZaz->m_eState, Zaz::SAS_IDLE) << "nobody in range";

	SeeAt(*m_pxJorv, V(0, 0, 20), 20.0f);
	Run();
	EXPECT_EQ(m_pxZaz->m_eState, Zaz::SAS_GETTING_BARREL);
	for (u32 uNode : {100123u, 100122u})
	{
		SCOPED_TRACE(uNode);
		Run();
		EXPECT_EQ(WalkingTo(), uNode);
		EXPECT_TRUE(m_pxZaz->IsPaused());
		const u32 uStep = m_pxZaz->m_uSubState;
		Run(5);
		EXPECT_EQ(m_pxZaz->m_uSubState, uStep) << "paused while it walks";
		m_pxApeBrain->m_pxLastStandIn->SetFinished(true);
		Run();
		EXPECT_FALSE(m_pxZaz->IsPaused());
		EXPECT_EQ(m_pxZaz->m_uSubState, uStep) << "the walk is dropped in this update";
		if (uNode == 100123u)
		{
			Run();
			EXPECT_EQ(m_pxApe->m_uAnimID, Zaz::kuAnimAtPile);
			EXPECT_EQ(m_pxApe->m_iAnimFlags, 2);
			EXPECT_TRUE(m_pxApe->m_axLaunches.empty());
			Run();
			ASSERT_EQ(m_pxApe->m_axLaunches.size(), 1u);
			EXPECT_EQ(f32(m_pxApe->m_axLaunches[0].m_fSpeed), 0.0f) << "a grab";
			EXPECT_EQ(m_pxApe->m_axLaunches[0].m_xPosition.Get(), V(0, -2, 0));
			Run();
			EXPECT_EQ(m_pxZaz->m_uSubState, 4u);
		}
	}
	Run();
	EXPECT_EQ(m_pxZaz->m_eState, Zaz::SAS_GOT_BARREL);
	EXPECT_EQ(m_pxApeBrain->m_uCodeAnimFlags, 0u);
	Run();
	EXPECT_EQ(m_pxApe->m_uAnimID, Zaz::kuAnimHolding);
	EXPECT_EQ(m_pxApe->m_axLaunches.size(), 1u);
}

// Holding the barrel, the ape turns towards Jorv and decides in the first update with more than
// 1.0 s held; with a draw of three chances in four it throws, releasing in the first update with
// more than 0.5 s of the throw animation, at Jorv's record, and fetches the next barrel.
TEST_F(Quor_ZazizadoDed, DecidesAfterOneSecondAndReleasesAfterHalfASecond)
{
	SeeAt(*m_pxJorv, V(20, 0, 0), 20.0f);
	Run();
	Enter(Zaz::SAS_GOT_BARREL);
	// A seed whose decision draw (after Jorv alone needs none) gives a throw.
	u32 uSeed = 1;
	for (;; ++uSeed)
	{
		Kelvo_RandomGenerator xTry;
		xTry.Seed(uSeed, 5);
		if ((xTry.Next() >> 1) & 3)
			break;
	}
	Kelvo_Random::s_xSharedGenerator.Seed(uSeed, 5);
	const f32 fHeadingBefore = m_pxApe->GetOrientation().GetColumn3().x;
	EXPECT_EQ(UpdatesInState(), FirstUpdateAbove(1.0f));
	EXPECT_GT(m_pxApe->GetOrientation().GetColumn3().x, fHeadingBefore + 0.01f) << "turned towards Jorv";
	EXPECT_EQ(m_pxApeBrain->GetCurrentTargetGuid(), 2011u);
	ASSERT_EQ(m_pxZaz->m_eState, Zaz::SAS_THROW);

	m_pxApe->m_axLaunches.clear();
	Run();
	EXPECT_EQ(m_pxApe->m_uAnimID, Zaz::kuAnimThrow);
	EXPECT_EQ(m_pxApe->m_iAnimFlags, 2);
	EXPECT_EQ(1 + UpdatesInState(), FirstUpdateAbove(0.5f));
	ASSERT_EQ(m_pxApe->m_axLaunches.size(), 1u);
	const Vand_Msg_CreateProjectile& rxThrow = m_pxApe->m_axLaunches[0];
	EXPECT_EQ(f32(rxThrow.m_fSpeed), 30.0f);
	EXPECT_GT(rxThrow.m_xDirection.Get().x, 0.99f) << "at Jorv's record";
	EXPECT_EQ(m_pxZaz->m_eState, Zaz::SAS_GETTING_BARREL);
	EXPECT_EQ(m_pxZaz->m_uSubState, 0u);
}

// With nobody in range the ape always taunts; the taunt's animation is picked by bit 1 of the draw,
// and it ends in the first update with more than 2.0 s of it, back to holding the barrel. A forced
// target that is no character is thrown at with no record: nothing is launched and the cycle goes
// on.
TEST_F(Quor_ZazizadoDed, TauntsForTwoSecondsAndAForcedTargetWithoutARecordGetsNoThrow)
{
	Run();
	Enter(Zaz::SAS_GOT_BARREL);
	Kelvo_Random::s_xSharedGenerator.Seed(3, 4);
	EXPECT_EQ(UpdatesInState(), FirstUpdateAbove(1.0f));
	ASSERT_EQ(m_pxZaz->m_eState, Zaz::SAS_TAUNT);
	Kelvo_RandomGenerator xCopy = Kelvo_Random::s_xSharedGenerator;
	const u32 uTaunt = (xCopy.Next() & 2) ? Zaz::kuAnimTauntA : Zaz::kuAnimTauntB;
	Run();
	EXPECT_EQ(m_pxApe->m_uAnimID, uTaunt);
	EXPECT_EQ(1 + UpdatesInState(), FirstUpdateAbove(2.0f));
	EXPECT_EQ(m_pxZaz->m_eState, Zaz::SAS_GOT_BARREL);
	EXPECT_TRUE(m_pxApe->m_axLaunches.empty());

	m_pxApe->m_uCurrentSelectedTargetGuid = 4242;
	Enter(Zaz::SAS_THROW);
	Run(7);
	EXPECT_EQ(m_pxZaz->m_eState, Zaz::SAS_GETTING_BARREL);
	EXPECT_TRUE(m_pxApe->m_axLaunches.empty());
}

// A character counts below 35.0 m of record distance with health above 0.01; the level's forced
// target comes first, whoever is in range; Wenn alone is the target.
TEST_F(Quor_ZazizadoDed, TargetsWithinThirtyFiveMetresOrTheForcedOne)
{
	const struct
	{
		f32 m_fDistance;
		f32 m_fHealth;
		u32 m_uTarget;
	} axCases[] = {{34.9f, 100.0f, 2011}, {35.0f, 100.0f, 999}, {10.0f, 0.01f, 999}, {10.0f, 0.02f, 2011}};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_fDistance + c.m_fHealth);
		SeeAt(*m_pxJorv, V(0, 0, c.m_fDistance), c.m_fDistance);
		m_pxJorv->m_fHealth = c.m_fHealth;
		EXPECT_EQ(m_pxZaz->GetTarget(), c.m_uTarget);
	}
	m_pxApe->m_uCurrentSelectedTargetGuid = 4242;
	EXPECT_EQ(m_pxZaz->GetTarget(), 4242u);
	SeeAt(*m_pxWenn, V(0, 0, 12), 12.0f);
	m_pxJorv->m_fHealth = 0.0f;
	m_pxApe->m_uCurrentSelectedTargetGuid = 999;
	EXPECT_EQ(m_pxZaz->GetTarget(), 2012u) << "Wenn alone";
}

// Both in range: Jorv when (r >> 1) mod 3 is 2, about one time in three over a seeded run.
TEST_F(Quor_ZazizadoDed, JorvIsPickedOneTimeInThree)
{
	SeeAt(*m_pxJorv, V(0, 0, 12), 12.0f);
	SeeAt(*m_pxWenn, V(3, 0, 12), 12.4f);
	Kelvo_Random::s_xSharedGenerator.Seed(77, 88);
	int iJorv = 0;
	const int kiRuns = 600;
	for (int i = 0; i < kiRuns; ++i)
	{
		Kelvo_RandomGenerator xCopy = Kelvo_Random::s_xSharedGenerator;
		const u32 uExpected = (xCopy.Next() >> 1) % 3 == 2 ? 2011u : 2012u;
		const u32 uPicked = m_pxZaz->GetTarget();
		ASSERT_EQ(uPicked, uExpected) << i;
		iJorv += uPicked == 2011u;
	}
	EXPECT_NEAR(iJorv, kiRuns / 3, kiRuns / 12);
}
