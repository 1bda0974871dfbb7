// The guard's patrol over a guard zone of three linked points on the character's one wide waypoint:
// walking to a point, turning to its facing, the waits drawn from the seeded generator, walking on;
// the points it holds and frees, also when it is taken away; a zone without a free point.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Project/Vandrels/Game/Independent/Entity/Locations/Vand_ServerNode_OrientedNode.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Guard.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToNewGuardPoint.h"
#include "Tests/Project/Vandrels/Quor/Behaviours/Quor_BehaviourTest.h"

namespace
{
typedef Quor_Project_Behaviour_Guard Guard;
typedef Quor_Project_Behaviour_Shared_GetToNewGuardPoint Walker;
constexpr f32 kfPi = 3.14159265f;

class Quor_Guard : public Quor_BehaviourTest
{
protected:
	void SetUp() override
	{
		Quor_BehaviourTest::SetUp();
		m_xSeeded = Kelvo_Random::s_xSeededGenerator;
		m_xShared = Kelvo_Random::s_xSharedGenerator;
		// Points 11 to 13, 4 m from the character's start, facing away from it; a ring 11, 12, 13.
		const Kelvo_Vector_3 axAt[] = {{0, 0, 4}, {4, 0, 0}, {-4, 0, 0}};
		const f32 afHeading[] = {0.0f, 0.5f * kfPi, -0.5f * kfPi};
		for (u32 i = 0; i < 3; ++i)
		{
			auto* pxPoint = new Vand_ServerNode_OrientedNode(11 + i);
			pxPoint->m_xPosition = axAt[i];
			pxPoint->m_xOrientation = Kelvo_Euler_3(0.0f, afHeading[i], 0.0f);
			pxPoint->m_iNumLinkedGuardpoints = 1;
			pxPoint->m_puLinkedGuardpointGuids = new u32[1]{11 + (i + 1) % 3};
			m_apxPoints.push_back(pxPoint);
		}
		m_pxZone = new Vand_ServerNode_GuardZone(20);
		SetPoints({11, 12, 13});
		m_pxZone->m_fRadius = 10.0f;
		m_pxZone->m_fMinWaitTime = 2.0f;
		m_pxZone->m_fMaxWaitTime = 5.0f;
		Brain().m_uCurrentGuardZone = 20;
	}
	void TearDown() override
	{
		Quor_BehaviourTest::TearDown(); // the entities' reset takes the zone and its points
		Kelvo_Random::s_xSeededGenerator = m_xSeeded;
		Kelvo_Random::s_xSharedGenerator = m_xShared;
	}
	void SetPoints(const std::vector<u32>& auPoints) const
	{
		delete[] m_pxZone->m_puGuardPointGuids;
		m_pxZone->m_puGuardPointGuids = new u32[auPoints.size()];
		std::copy(auPoints.begin(), auPoints.end(), m_pxZone->m_puGuardPointGuids);
		m_pxZone->m_iNumGuardPoints = s32(auPoints.size());
	}
	Vand_ServerNode_OrientedNode& Point(u32 uGuid) const { return *m_apxPoints[uGuid - 11]; }
	static Walker* WalkerOf(const Guard* pxGuard)
	{
		return static_cast<Walker*>(Quor_Behaviour::GetChildWithType(pxGuard, Walker::TYPE, false));
	}
	// Ticks until the guard waits at a point (the character put there once the walker has claimed
	// it), the wait it drew from the seeded generator in that tick returned through rfDrawn.
	void WalkToClaimedPoint(Guard* pxGuard, f32& rfDrawn)
	{
		for (int i = 0; i < 20 && pxGuard->m_eState != Guard::AT_GP; ++i)
		{
			if (const Walker* pxWalker = WalkerOf(pxGuard))
				PutSelf(Point(pxWalker->m_uCurrentGuardPoint).m_xPosition);
			Kelvo_RandomGenerator xBefore = Kelvo_Random::s_xSeededGenerator;
			Tick(pxGuard);
			rfDrawn = 2.0f + 3.0f * xBefore.NextUnit();
		}
		ASSERT_EQ(pxGuard->m_eState, Guard::AT_GP);
	}

	Kelvo_RandomGenerator m_xSeeded, m_xShared;
	std::vector<Vand_ServerNode_OrientedNode*> m_apxPoints;
	Vand_ServerNode_GuardZone* m_pxZone = nullptr;
};
} // namespace

// Round the ring: at each point the guard faces the point's way, stands the wait drawn for it (a new
// one each time, inside the zone's range), holds the point until the wait ends and then walks to the
// point linked from it, remembering where it came from.
TEST_F(Quor_Guard, ItWalksTheRingTurningToEachPointAndWaitingADrawnTime)
{
	Guard* pxGuard = Make<Guard>(Guard::TYPE);
	ASSERT_TRUE(m_bLastActivated);
	EXPECT_EQ(pxGuard->m_fMinWaitTime, 2.0f) << "the zone's";
	EXPECT_EQ(pxGuard->m_fMaxWaitTime, 5.0f);

	Tick(pxGuard);
	ASSERT_EQ(pxGuard->m_eState, Guard::HEADING_TO_NEW_GP);
	ASSERT_NE(WalkerOf(pxGuard), nullptr);
	const u32 uFirst = WalkerOf(pxGuard)->m_uCurrentGuardPoint;
	ASSERT_TRUE(uFirst >= 11 && uFirst <= 13) << uFirst;
	EXPECT_TRUE(Point(uFirst).IsOccupied()) << "claimed by the walker";

	std::vector<f32> afWaits;
	u32 uExpected = uFirst;
	for (int iLeg = 0; iLeg < 3; ++iLeg)
	{
		f32 fDrawn = -1.0f;
		WalkToClaimedPoint(pxGuard, fDrawn);
		ASSERT_EQ(pxGuard->m_uCurrentGuardPoint, uExpected) << "leg " << iLeg;
		EXPECT_EQ(WalkerOf(pxGuard), nullptr) << "the walker ends on arrival";
		EXPECT_EQ(pxGuard->m_fWaitTime, fDrawn) << "leg " << iLeg;
		EXPECT_GE(pxGuard->m_fWaitTime, 2.0f);
		EXPECT_LT(pxGuard->m_fWaitTime, 5.0f);
		afWaits.push_back(pxGuard->m_fWaitTime);

		// Waiting: a quarter turn at most takes 0.25 s; the point stays held until the wait ends.
		f32 fWaited = 0.0f;
		while (fWaited + 0.1f < pxGuard->m_fWaitTime - 0.05f)
		{
			Tick(pxGuard);
			fWaited += 0.1f;
			ASSERT_EQ(pxGuard->m_eState, Guard::AT_GP) << "after " << fWaited << " s of " << pxGuard->m_fWaitTime;
		}
		const Kelvo_Vector_3 xWay = Point(uExpected).m_xPosition * 0.25f; // outwards, unit length
		EXPECT_NEAR(Facing().x, xWay.x, 1e-3f) << "leg " << iLeg;
		EXPECT_NEAR(Facing().z, xWay.z, 1e-3f) << "leg " << iLeg;
		EXPECT_TRUE(Point(uExpected).IsOccupied());
		EXPECT_EQ(Brain().m_uCodeAnimFlags, Quor_Project_Brain::kuCodeAnimIdle) << "standing";

		Tick(pxGuard);
		if (pxGuard->m_eState == Guard::AT_GP)
			Tick(pxGuard);
		EXPECT_EQ(pxGuard->m_eState, Guard::UNSET) << "the wait is over";
		EXPECT_FALSE(Point(uExpected).IsOccupied()) << "freed for the next guard";
		Tick(pxGuard);
		ASSERT_EQ(pxGuard->m_eState, Guard::HEADING_TO_NEW_GP);
		EXPECT_EQ(pxGuard->m_uPreviousGuardPoint, uExpected);
		uExpected = 11 + (uExpected - 11 + 1) % 3;
		EXPECT_EQ(WalkerOf(pxGuard)->m_uCurrentGuardPoint, uExpected) << "the linked point";
	}
	EXPECT_NE(afWaits[0], afWaits[1]);
	EXPECT_NE(afWaits[1], afWaits[2]);
	EXPECT_FALSE(pxGuard->IsFinished()) << "a guard never finishes by itself";
}

// A guard taken away while it waits frees its point, which a guard that starts afterwards in a zone
// of that one point can then take; one taken away on its way leaves the claimed point to its walker,
// which frees it.
TEST_F(Quor_Guard, AGuardTakenAwayFreesThePointItHolds)
{
	SetPoints({11});
	Guard* pxGuard = Make<Guard>(Guard::TYPE);
	f32 fDrawn = 0.0f;
	WalkToClaimedPoint(pxGuard, fDrawn);
	ASSERT_TRUE(Point(11).IsOccupied());
	Tick(pxGuard);
	Destroy(pxGuard);
	EXPECT_FALSE(Point(11).IsOccupied()) << "freed with the guard";
	EXPECT_EQ(PoolInUse(), 0);

	PutSelf(Kelvo_Vector_3(0, 0, 0));
	Guard* pxNext = Make<Guard>(Guard::TYPE);
	Tick(pxNext);
	ASSERT_EQ(pxNext->m_eState, Guard::HEADING_TO_NEW_GP) << "the freed point is there to take";
	EXPECT_EQ(WalkerOf(pxNext)->m_uCurrentGuardPoint, 11u);
	EXPECT_TRUE(Point(11).IsOccupied());
	Destroy(pxNext);
	EXPECT_FALSE(Point(11).IsOccupied()) << "a claim not reached goes with its walker";
	EXPECT_EQ(PoolInUse(), 0);
}

// Without a guard zone the guard cannot start; with every point held it stands and asks again at each
// update until a point is free.
TEST_F(Quor_Guard, NoZoneCannotStartAndNoFreePointKeepsItStanding)
{
	Brain().m_uCurrentGuardZone = 999;
	Guard* pxUnstarted = Make<Guard>(Guard::TYPE);
	EXPECT_FALSE(m_bLastActivated);
	Destroy(pxUnstarted);
	Brain().m_uCurrentGuardZone = 20;

	for (Vand_ServerNode_OrientedNode* pxPoint : m_apxPoints)
		pxPoint->m_uNodeFlags |= Kelvo_ServerEntity_Node::kuFlagOccupied;
	Guard* pxGuard = Make<Guard>(Guard::TYPE);
	ASSERT_TRUE(m_bLastActivated);
	Brain().ResetCodeAnimFlags();
	Tick(pxGuard);
	Tick(pxGuard);
	EXPECT_EQ(pxGuard->m_eState, Guard::UNSET);
	EXPECT_EQ(pxGuard->m_pxChild, nullptr);
	EXPECT_EQ(Brain().m_uCodeAnimFlags, Quor_Project_Brain::kuCodeAnimIdle);
	EXPECT_EQ(PoolInUse(), 1) << "the guard alone";

	Point(12).m_uNodeFlags &= ~Kelvo_ServerEntity_Node::kuFlagOccupied;
	Tick(pxGuard);
	ASSERT_EQ(pxGuard->m_eState, Guard::HEADING_TO_NEW_GP);
	EXPECT_EQ(WalkerOf(pxGuard)->m_uCurrentGuardPoint, 12u);
}
