// The eating contest on a line of waypoints 3 m apart on the x axis: the contestant (300 at the
// origin, moved only by the test) and food pickups the test lays; the search's choice, a pickup
// removed during the search, and the contestant's meals, fights and rival lines as a timeline.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_Pickup_Types.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_ServerEntity_PickupObject.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Eat.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_EatingContestant.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Melee.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_SearchFor_Food.h"
#include "Tests/Project/Vandrels/Quor/Behaviours/Quor_BehaviourTest.h"

namespace
{
typedef Quor_Project_Behaviour_EatingContestant Contestant;
typedef Quor_Project_Behaviour_SearchFor_Food Search;
typedef Quor_Project_Behaviour_Eat Eat;
typedef Vand_ServerEntity_PickupObject Pickup;
constexpr u32 kuRival = 301;

class Quor_Eating : public Quor_BehaviourTest
{
protected:
	void SetUp() override
	{
		Quor_BehaviourTest::SetUp();
		std::vector<Test_NavGraph::Waypoint> axLine;
		for (int i = 0; i < 30; ++i)
		{
			Test_NavGraph::Waypoint xWaypoint{Kelvo_Vector_3(f32(3 * i - 45), 0, 0), {}, 2.0f};
			if (i > 0)
				xWaypoint.m_ausLinksTo.push_back(u16(i - 1));
			if (i < 29)
				xWaypoint.m_ausLinksTo.push_back(u16(i + 1));
			axLine.push_back(xWaypoint);
		}
		m_pxGraph.reset();
		m_pxGraph = std::make_unique<Test_NavGraph>(axLine);
		m_fSavedTime = Kelvo_Timers::s_fServerAbsoluteTime;
		Kelvo_Timers::s_fServerAbsoluteTime = 100.0f;
		m_pxTwin = new Kelvo_PhysicalObjectTest_Twin(kuSelf, 0x8003);
	}
	void TearDown() override
	{
		for (Pickup* pxFood : m_apxFoods)
			delete pxFood;
		Kelvo_Timers::s_fServerAbsoluteTime = m_fSavedTime;
		Quor_BehaviourTest::TearDown();
	}
	Pickup* Food(f32 fX, u32 eType = VAND_PU_FOOD)
	{
		auto* pxFood = new Pickup(u32(5000 + m_apxFoods.size()));
		pxFood->m_eType = eType;
		pxFood->SetPosition(Kelvo_Vector_3(fX, 0.0f, 0.0f));
		pxFood->SetActive(true);
		m_apxFoods.push_back(pxFood);
		return pxFood;
	}
	size_t RivalLines() const
	{
		size_t uCount = 0;
		for (u32 uLine : Lines(*m_pxTwin))
			uCount += uLine == Line(VAND_DIALOGUE_ACTIONNAME_REACT_OTHER_CONTESTANTS);
		return uCount;
	}
	static u32 ChildType(const Quor_Behaviour* pxBehaviour) { return pxBehaviour->m_pxChild ? pxBehaviour->m_pxChild->GetType() : 0; }
	// One update of the contestant, the server clock moving with it.
	static void Step(Contestant* pxContestant)
	{
		Tick(pxContestant);
		Kelvo_Timers::s_fServerAbsoluteTime += 0.1f;
	}

	std::vector<Pickup*> m_apxFoods;
	Kelvo_PhysicalObjectTest_Twin* m_pxTwin = nullptr;
	f32 m_fSavedTime = 0.0f;
};
} // namespace

// The search scores each active plain food (squared distance / 400, at most 2, plus a jitter of the
// seeded generator drawn in registry order) and takes the lowest: foods at 3 m and 4 m are chosen
// either way over the seeds, foods at 30 m and 40 m on the jitter alone; gummi and helium, however
// near, and switched-off food never. No food: no search.
TEST_F(Quor_Eating, TheSearchChoosesByDistanceAndJitterOverPlainFoodOnly)
{
	ASSERT_NE(Make<Search>(Search::TYPE), nullptr);
	EXPECT_FALSE(m_bLastActivated) << "no food";
	Food(0.5f, VAND_PU_FOOD_GUMMI);
	Food(0.5f, VAND_PU_FOOD_HELIUM);
	Food(1.0f)->SetActive(false);
	const struct
	{
		f32 m_fNear, m_fFar;
	} axPairs[] = {{3.0f, -4.0f}, {30.0f, -40.0f}};
	for (const auto& rxPair : axPairs)
	{
		Pickup* pxA = Food(rxPair.m_fNear);
		Pickup* pxB = Food(rxPair.m_fFar);
		int aiChosen[2] = {0, 0};
		for (s32 iSeed = 0; iSeed < 16; ++iSeed)
		{
			// The scores as the rule gives them, drawn in registry order over the active plain foods.
			Kelvo_RandomGenerator xDraws = Kelvo_Random::s_xSeededGenerator;
			f32 fBest = 1.0e30f;
			u32 uExpected = 999;
			for (Kelvo_Hashed_List_It<Pickup> xIt(Pickup::s_xList); !xIt.Done(); xIt.Next())
			{
				const Pickup* pxFood = xIt.GetCurrent();
				if (!pxFood->IsActive() || pxFood->m_eType != VAND_PU_FOOD)
					continue;
				const f32 fS = std::min(pxFood->GetPosition().MagnitudeSquared() / 400.0f, 2.0f);
				const f32 fScore = fS - 0.35f + 0.7f * xDraws.NextUnit();
				if (fScore < fBest)
				{
					fBest = fScore;
					uExpected = pxFood->GetGuid();
				}
			}
			Search* pxSearch = Make<Search>(Search::TYPE);
			ASSERT_TRUE(m_bLastActivated);
			EXPECT_EQ(pxSearch->m_uCurrentPickupGuid, uExpected) << iSeed;
			aiChosen[pxSearch->m_uCurrentPickupGuid == pxA->GetGuid() ? 0 : 1]++;
			ASSERT_EQ(ChildType(pxSearch), Quor_Project_Behaviour_Shared_GetToPosition::TYPE);
			const auto* pxWalker = static_cast<const Quor_Project_Behaviour_Shared_GetToPosition*>(pxSearch->m_pxChild);
			EXPECT_GT(pxWalker->m_iRouteLength, 0) << "planned at once";
			EXPECT_FALSE(pxWalker->IsWalkDontRun());
			EXPECT_EQ(pxWalker->m_uTargetGuid, pxSearch->m_uCurrentPickupGuid);
			Destroy(pxSearch);
		}
		EXPECT_GT(aiChosen[0], 0) << rxPair.m_fNear;
		EXPECT_GT(aiChosen[1], 0) << rxPair.m_fFar;
		pxA->SetActive(false);
		pxB->SetActive(false);
	}
}

// The search holds its food by GUID: a food eaten by someone else, or gone from the level, ends it.
TEST_F(Quor_Eating, AFoodGoneOrEatenEndsTheSearch)
{
	for (const bool bRemoved : {false, true})
	{
		SCOPED_TRACE(bRemoved);
		Pickup* pxFood = Food(9.0f);
		Search* pxSearch = Make<Search>(Search::TYPE);
		ASSERT_TRUE(m_bLastActivated);
		Tick(pxSearch);
		EXPECT_FALSE(pxSearch->IsFinished());
		if (bRemoved)
		{
			delete pxFood;
			m_apxFoods.pop_back();
		}
		else
			pxFood->SetActive(false);
		Tick(pxSearch);
		EXPECT_TRUE(pxSearch->IsFinished());
		EXPECT_EQ(pxSearch->GetCurrentPickupObject() == nullptr, bRemoved);
		Destroy(pxSearch);
	}
}

// The contestant's timeline: it searches, reaches the food beside it and eats it (the use request
// carried to its twin, the food collected); a hit 0.3 s into the meal ends it with the food back at
// once; a full meal leaves it collected. A rival within 5 m is fought only once the out-of-combat
// timer is above 12 s, food first; the fight ends at 15 s with the timer drawn again below 12 s. The
// rival line is said at most every 5 s of server time, also during a meal, which it never stops.
TEST_F(Quor_Eating, MealsFightsAndTheRivalLine)
{
	Kelvo_RandomGenerator xDraws = Kelvo_Random::s_xSharedGenerator;
	Contestant* pxContestant = Make<Contestant>(Contestant::TYPE);
	ASSERT_TRUE(m_bLastActivated);
	EXPECT_EQ(pxContestant->m_fOutOfCombatTimer, 12.0f * xDraws.NextUnit());
	EXPECT_STREQ(pxContestant->GetDebugTypeName(), "E.Contestant");
	pxContestant->m_fOutOfCombatTimer = 0.0f;

	Step(pxContestant);
	EXPECT_EQ(pxContestant->m_eState, Contestant::UNSET) << "no food: standing";
	Pickup* pxFood = Food(0.2f);
	Step(pxContestant);
	ASSERT_EQ(pxContestant->m_eState, Contestant::SEARCHINGFOR_FOOD);
	EXPECT_STREQ(pxContestant->GetDebugState(), "Searching");
	for (int i = 0; i < 10 && pxContestant->m_eState == Contestant::SEARCHINGFOR_FOOD; ++i)
		Step(pxContestant);
	ASSERT_EQ(pxContestant->m_eState, Contestant::EATING);
	EXPECT_EQ(ChildType(pxContestant), Eat::TYPE);
	EXPECT_EQ(static_cast<Eat*>(pxContestant->m_pxChild)->m_uGuidOfPickupObject, pxFood->GetGuid());
	EXPECT_FALSE(pxFood->IsActive()) << "collected";
	EXPECT_NE(m_pxSelf->m_uActorFlags & Vand_ServerEntity_Actor::kuUseRequested, 0u);
	EXPECT_EQ(m_pxSelf->m_uUseGuid, pxFood->GetGuid());

	// Hit 0.3 s into the meal: over, and the food is back at once.
	for (int i = 0; i < 3; ++i)
		Step(pxContestant);
	m_pxSelf->m_bFlinching = true;
	Step(pxContestant);
	m_pxSelf->m_bFlinching = false;
	EXPECT_TRUE(pxFood->IsActive());
	EXPECT_EQ(pxContestant->m_eState, Contestant::UNSET);
	EXPECT_EQ(pxContestant->m_pxChild, nullptr);

	// A full meal, with a rival near but the timer too low: no line, no fight.
	Actor(kuRival).SetPosition(Kelvo_Vector_3(0.0f, 0.0f, 4.0f));
	Vision().AddKnowledge(&Actor(kuRival));
	ASSERT_NE(Vision().GetClosestThreatKnowledge(), nullptr);
	for (int i = 0; i < 10 && pxContestant->m_eState != Contestant::EATING; ++i)
		Step(pxContestant);
	ASSERT_EQ(pxContestant->m_eState, Contestant::EATING);
	pxContestant->m_fOutOfCombatTimer = 12.05f; // the rival now counts, but the meal goes on
	for (int i = 0; i < 10; ++i)
		Step(pxContestant);
	EXPECT_EQ(RivalLines(), 1u) << "said during the meal";
	EXPECT_EQ(pxContestant->m_eState, Contestant::UNSET) << "the meal's full second";
	EXPECT_FALSE(pxFood->IsActive()) << "a full meal keeps the food";

	// No food left: the rival is fought; the line waits 5 s of server time.
	Step(pxContestant);
	ASSERT_EQ(pxContestant->m_eState, Contestant::COMBAT);
	EXPECT_EQ(ChildType(pxContestant), Quor_Project_Behaviour_Melee::TYPE);
	EXPECT_EQ(RivalLines(), 1u);
	xDraws = Kelvo_Random::s_xSharedGenerator;
	int iSteps = 0;
	while (pxContestant->m_eState == Contestant::COMBAT && iSteps < 200)
	{
		Step(pxContestant);
		++iSteps;
	}
	EXPECT_GE(iSteps, 150);
	EXPECT_LE(iSteps, 152) << "15 s";
	EXPECT_EQ(pxContestant->m_pxChild, nullptr);
	EXPECT_GE(RivalLines(), 3u);
	EXPECT_LE(RivalLines(), 4u) << "one every 5 s";
	EXPECT_LT(pxContestant->m_fOutOfCombatTimer, 12.0f);

	// A reset keeps the timer.
	const f32 fTimer = pxContestant->m_fOutOfCombatTimer;
	pxContestant->ResetState();
	EXPECT_EQ(pxContestant->m_eState, Contestant::UNSET);
	EXPECT_EQ(pxContestant->m_fOutOfCombatTimer, fTimer);
}
