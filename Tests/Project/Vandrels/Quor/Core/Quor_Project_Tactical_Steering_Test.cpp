// A brain's tactical layer on the senses' small world (the character 300 at the origin facing +Z,
// actors 301 to 304 close by): the close-actor cache, steering round the nearest actor in the way with
// its probe (a scripted entity ray, the real waypoint test) and the turning helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"
#include "Tests/Project/Vandrels/Quor/Behaviours/Quor_RecordingBrainTest.h"

namespace
{
typedef Quor_Project_Tactical_System Tactics;
typedef Kelvo_Vector_3 V;

// Largest turn, 72 degrees in radians. The cases below expect this angle divided by the squared
// distance to the obstacle and capped here: at 2 m it is 1.25664 / 4 = 0.31416, at 5 m 1.25664 /
// 25 = 0.05027, and from 1 m inwards the full value.
constexpr f32 kfMaxAngle = 1.25664f;

// Fixture that gives each test a fresh tactical layer on the base fixture's brain. Entity rays are
// answered by a script and recorded, so a test can decide which side is blocked and count how
// often the layer probed.
class Quor_Tactics : public Quor_RecordingBrainTest
{
protected:
	void SetUp() override
	{
		Quor_RecordingBrainTest::SetUp();
		// The ray function is a static pointer shared by every tactical layer, so the real one is
		// kept here and put back in TearDown; otherwise later tests would run on the script.
		m_pfnSavedRay = Tactics::s_pfnTestAgainstEntities;
		Tactics::s_pfnTestAgainstEntities = ScriptedRay;
		s_axProbeRays.clear();
		s_fnBlocks = nullptr;
		m_pxTactics = std::make_unique<Tactics>(&Brain());
		// A new layer has no flags set, and steering does nothing until avoidance is switched on.
		m_pxTactics->SetUseCharAvoid(true);
		// Far beyond the 5 m steering range, because an obstacle no nearer than the destination is
		// passed over unless motion is ignored.
		Brain().m_xCurrentDestination = V(0, 0, 20);
		// Everyone out of the way unless a test places them.
		for (u32 uGuid = 301; uGuid <= kuFriend; ++uGuid)
			Place(uGuid, V(f32(uGuid - 300) * 3.0f, 0, -50));
	}
	void TearDown() override
	{
		Tactics::s_pfnTestAgainstEntities = m_pfnSavedRay;
		s_fnBlocks = nullptr;
		// The layer was built with a pointer to the brain, so it goes before the base fixture
		// tears down its world.
		m_pxTactics.reset();
		Quor_RecordingBrainTest::TearDown();
	}

	// Stands in for the entity ray. It records the input before deciding, so blocked rays are
	// counted too. The result is one static object that the next call overwrites, so it has to be
	// read before another ray is cast.
	static Kelvo_LOS_OutputData* ScriptedRay(const Kelvo_LOS_InputData* pxInput)
	{
		s_axProbeRays.push_back(*pxInput);
		static Kelvo_LOS_OutputData s_xOut;
		s_xOut.Reset(pxInput->m_fInitialMaximumRange);
		// With no script set, no ray is blocked. Any entity set as hit is enough to fail the
		// probe; 303 need not stand there.
		if (s_fnBlocks && s_fnBlocks(*pxInput))
			s_xOut.m_uHitEntity = 303;
		return &s_xOut;
	}

	// Moves an actor and sets its linear velocity, with no spin. Health and flags stay as they
	// are, and the close-actor cache does not follow until it is rebuilt.
	static void Place(u32 uGuid, const V& xAt, const V& xVelocity = V(0, 0, 0))
	{
		Actor(uGuid).SetPosition(xAt);
		Actor(uGuid).m_pxDynamicObject->SetVelocities(xVelocity, V(0, 0, 0));
	}
	// The cache rebuilt and the probe due, as after the first two seconds.
	void Ready() const
	{
		m_pxTactics->CacheClosestGuids();
		m_pxTactics->m_fAvoidanceTestTimer = 0.0f;
	}
	// The signed angle the velocity was turned by about the vertical axis (positive from +Z towards -X).
	static f32 TurnOf(const V& xBefore, const V& xAfter)
	{
		// The cross product's vertical part gives the sine and the dot product the cosine; the
		// sign is then flipped. From (0, 0, 1) to (-sin a, 0, cos a), atan2 gives -a and the
		// result is a. Lengths cancel out, so the vectors need not be unit length.
		return std::atan2(xBefore.z * xAfter.x - xBefore.x * xAfter.z, xBefore.x * xAfter.x + xBefore.z * xAfter.z) * -1.0f;
	}
	std::vector<u32> Cached() const
	{
		// Just the filled part of the array; slots past the count hold 999.
		return std::vector<u32>(m_pxTactics->m_auCloseGuids, m_pxTactics->m_auCloseGuids + m_pxTactics->m_iNumCloseGuids);
	}
	f32 Yaw() const
	{
		Kelvo_Euler_3 xAngles;
		xAngles.FromMatrix(m_pxSelf->GetOrientation());
		return xAngles.y;
	}

	static inline std::vector<Kelvo_LOS_InputData> s_axProbeRays;
	// Static, like the recorded rays, because ScriptedRay is installed as a plain function pointer
	// and has no fixture object to reach. Null means nothing blocks.
	static inline std::function<bool(const Kelvo_LOS_InputData&)> s_fnBlocks;
	std::unique_ptr<Tactics> m_pxTactics;

private:
	Tactics::EntityLineOfSightFn m_pfnSavedRay = nullptr;
};

TEST_F(Quor_Tactics, ConstructionValuesAndTheRecordIsOneVersionWord)
{
	// A separate object, since SetUp has already changed the flags of the fixture's own.
	Tactics xFresh(&Brain());
	EXPECT_EQ(xFresh.m_uFlags, 0u);
	// At 0 the first frame update builds the cache at once, whereas the probe's countdown below
	// starts at 2 and holds the first probe back.
	EXPECT_EQ(xFresh.m_fCacheUpdateTimer, 0.0f);
	EXPECT_EQ(xFresh.m_iNumCloseGuids, 0);
	for (u32 uGuid : xFresh.m_auCloseGuids)
		EXPECT_EQ(uGuid, 999u);
	EXPECT_EQ(xFresh.m_xLastLOSTestActorPos, V(0, 0, 0));
	EXPECT_EQ(xFresh.m_fAvoidanceTestTimer, 2.0f);
	EXPECT_FLOAT_EQ(Tactics::s_fMeleeRangeSq, Tactics::s_fMeleeRange * Tactics::s_fMeleeRange);
	EXPECT_EQ(Tactics::s_fMobMeleePauseTime, 1.0f);
}

TEST_F(Quor_Tactics, TheCacheTakesLivingActiveUndazedActorsWithinEightMetres)
{
	struct Case
	{
		const char* m_szName;
		std::function<void(Vand_ServerEntity_Actor&)> m_fnSet;
		bool m_bCached;
	};
	// The limit is inclusive at 8 m. For the three-dimensional case the distance is sqrt(36 + 36)
	// = 8.49 m, although the actor is only 6 m away on the ground.
	const Case axCases[] = {
		{"at 8 m", [](Vand_ServerEntity_Actor& a) { a.SetPosition(V(0, 0, 8.0f)); }, true},
		{"just beyond 8 m", [](Vand_ServerEntity_Actor& a) { a.SetPosition(V(0, 0, 8.01f)); }, false},
		{"8 m counted in three dimensions", [](Vand_ServerEntity_Actor& a) { a.SetPosition(V(0, 6.0f, 6.0f)); }, false},
		{"dead", [](Vand_ServerEntity_Actor& a) { a.m_fHealth = 0.0f; }, false},
		{"inactive", [](Vand_ServerEntity_Actor& a) { a.SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, false); }, false},
		{"dazed", [](Vand_ServerEntity_Actor& a) { a.SetActorFlag(Vand_ServerEntity_Actor::kuIsDazed, true); }, false},
	};
	for (const Case& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szName);
		Vand_ServerEntity_Actor& rxActor = Actor(302);
		Place(302, V(0, 0, 3));
		// The same actor serves every case, so whatever an earlier case changed is put back before
		// the next one is applied.
		rxActor.m_fHealth = 100.0f;
		rxActor.SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
		rxActor.SetActorFlag(Vand_ServerEntity_Actor::kuIsDazed, false);
		rxCase.m_fnSet(rxActor);
		m_pxTactics->CacheClosestGuids();
		EXPECT_EQ(Cached(), rxCase.m_bCached ? std::vector<u32>{302} : std::vector<u32>{}) << "never the character itself";
	}
}

TEST_F(Quor_Tactics, TheCacheHoldsSixteenInListOrderAndIsRebuiltEveryTwoSeconds)
{
	// Twenty actors within range for sixteen slots, so four must be left out.
	for (u32 uGuid = 310; uGuid < 330; ++uGuid)
		MakeActor(uGuid, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(0, 0, 1));
	std::vector<u32> auListOrder;
	// The expected order is read from the actor list itself rather than assumed to follow the
	// guids. The filter drops the fixture's own actors, which stand 50 m away.
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_Actor> xIt(Vand_ServerEntity_Actor::s_xList); !xIt.Done(); xIt.Next())
		if (xIt.GetCurrent()->GetGuid() >= 310)
			auListOrder.push_back(xIt.GetCurrent()->GetGuid());
	auListOrder.resize(16);
	m_pxTactics->PerFrameUpdate(0.1f); // the first update builds it
	EXPECT_EQ(Cached(), auListOrder);
	EXPECT_EQ(m_pxTactics->m_fCacheUpdateTimer, 2.0f);

	// Every cached actor leaves the range and 301 enters it, so a stale cache and a rebuilt one
	// cannot be confused.
	for (u32 uGuid = 310; uGuid < 330; ++uGuid)
		Actor(uGuid).SetPosition(V(0, 0, 30));
	Place(301, V(1, 0, 0));
	m_pxTactics->PerFrameUpdate(1.0f);
	// This brings the countdown from 2 to exactly 0, which still keeps the old cache; the next
	// call rebuilds it.
	m_pxTactics->PerFrameUpdate(1.0f);
	EXPECT_EQ(Cached().size(), 16u) << "kept while the countdown runs";
	m_pxTactics->PerFrameUpdate(1.0f);
	EXPECT_EQ(Cached(), std::vector<u32>{301});
	EXPECT_EQ(m_pxTactics->m_auCloseGuids[1], 999u) << "the rest emptied";
	// The four steps add up to 0.1 + 1 + 1 + 1 = 3.1 s. The countdown is not clamped, so it goes
	// on below zero while no probe is made.
	EXPECT_FLOAT_EQ(m_pxTactics->m_fAvoidanceTestTimer, 2.0f - 3.1f) << "the probe's countdown runs every call";
}

// One actor, 302, in the character's way while it walks +Z towards (0, 0, 20).
TEST_F(Quor_Tactics, SteeringTurnsAwayFromTheNearestActorInTheWay)
{
	struct Case
	{
		const char* m_szName;
		V m_xAt;
		V m_xVelocity;
		bool m_bIgnoreMotion;
		f32 m_fTurn; // 0: left alone
	};
	// The approach cases depend on directions, not on speeds: an actor walking away at 0.002 is
	// passed over although the character moves at 2. Below 0.001 a velocity has no direction and
	// the actor counts as standing. An obstacle dead ahead is passed on the -X side. Ignoring
	// motion drops the approach test, even for an actor behind, but not the 5 m limit.
	const Case axCases[] = {
		{"exactly 5 m ahead", V(0, 0, 5.0f), V(0, 0, 0), false, kfMaxAngle / 25.0f},
		{"just beyond 5 m", V(0, 0, 5.01f), V(0, 0, 0), false, 0.0f},
		{"5 m counts with motion ignored too", V(0, 0, 5.01f), V(0, 0, 0), true, 0.0f},
		{"at 2 m, a quarter of the angle", V(0, 0, 2.0f), V(0, 0, 0), false, kfMaxAngle / 4.0f},
		{"at 0.5 m, the angle capped", V(0, 0, 0.5f), V(0, 0, 0), false, kfMaxAngle},
		{"ahead on the +X side: turns towards -X", V(0.6f, 0, 0.8f), V(0, 0, 0), false, kfMaxAngle},
		{"ahead on the -X side: turns towards +X", V(-0.6f, 0, 0.8f), V(0, 0, 0), false, -kfMaxAngle},
		{"walking away as fast: not closing", V(0, 0, 2.0f), V(0, 0, 3.0f), false, 0.0f},
		{"walking away, motion ignored", V(0, 0, 2.0f), V(0, 0, 3.0f), true, kfMaxAngle / 4.0f},
		{"coming closer", V(0, 0, 2.0f), V(0, 0, -1.0f), false, kfMaxAngle / 4.0f},
		{"crossing square: only the own approach counts", V(0, 0, 2.0f), V(1.0f, 0, 0), false, kfMaxAngle / 4.0f},
		{"a crawl below 0.001 counts as standing", V(0, 0, 2.0f), V(0, 0, 0.0005f), false, kfMaxAngle / 4.0f},
		{"a slow walk away from 0.001 up has a direction", V(0, 0, 2.0f), V(0, 0, 0.002f), false, 0.0f},
		{"to the side: the character does not close in", V(2.0f, 0, 0.5f), V(0, 0, 0), false, 0.0f},
		{"behind", V(0, 0, -1.0f), V(0, 0, 0), false, 0.0f},
		{"behind, motion ignored", V(0, 0, -2.0f), V(0, 0, 0), true, kfMaxAngle / 4.0f},
	};
	for (const Case& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szName);
		// A new layer for each case: the side chosen by an earlier probe would otherwise be kept
		// and could decide the sign of the next turn.
		m_pxTactics = std::make_unique<Tactics>(&Brain());
		m_pxTactics->SetUseCharAvoid(true);
		Place(302, rxCase.m_xAt, rxCase.m_xVelocity);
		Ready();
		V xVelocity(0, 0, 2.0f);
		const bool bTurned = m_pxTactics->AddAvoidanceSteering(xVelocity, rxCase.m_bIgnoreMotion);
		EXPECT_EQ(bTurned, rxCase.m_fTurn != 0.0f);
		EXPECT_NEAR(TurnOf(V(0, 0, 2.0f), xVelocity), rxCase.m_fTurn, 1e-5f);
		// Steering only rotates the velocity on the ground plane; its speed must come out
		// unchanged.
		EXPECT_NEAR(xVelocity.Magnitude(), 2.0f, 1e-5f);
		EXPECT_EQ(xVelocity.y, 0.0f);
	}
}

TEST_F(Quor_Tactics, SteeringPassesOverTheTargetTheFallenAndWhatLiesBeyondTheDestination)
{
	struct Case
	{
		const char* m_szName;
		std::function<void(Quor_Project_Brain&, Vand_ServerEntity_Actor&)> m_fnSet;
		bool m_bIgnoreMotion;
		bool m_bTurned;
	};
	// The obstacle stands 2 m ahead. The destination is compared by distance alone, so one 2 m off
	// to the side counts as being as near and ends the avoidance. Ignoring motion skips this
	// comparison.
	const Case axCases[] = {
		{"in the way", [](Quor_Project_Brain&, Vand_ServerEntity_Actor&) {}, false, true},
		{"the current target", [](Quor_Project_Brain& b, Vand_ServerEntity_Actor&) { b.m_uCurrentTargetGuid = 302; }, false, false},
		{"died since it was cached", [](Quor_Project_Brain&, Vand_ServerEntity_Actor& a) { a.m_fHealth = 0.0f; }, false, false},
		{"switched off since", [](Quor_Project_Brain&, Vand_ServerEntity_Actor& a) { a.SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, false); }, false, false},
		{"destination nearer", [](Quor_Project_Brain& b, Vand_ServerEntity_Actor&) { b.m_xCurrentDestination = V(0, 0, 1.5f); }, false, false},
		{"destination as near", [](Quor_Project_Brain& b, Vand_ServerEntity_Actor&) { b.m_xCurrentDestination = V(2.0f, 0, 0); }, false, false},
		{"destination nearer, motion ignored", [](Quor_Project_Brain& b, Vand_ServerEntity_Actor&) { b.m_xCurrentDestination = V(0, 0, 1.5f); }, true, true},
	};
	for (const Case& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szName);
		m_pxTactics = std::make_unique<Tactics>(&Brain());
		m_pxTactics->SetUseCharAvoid(true);
		Brain().m_uCurrentTargetGuid = 999;
		Brain().m_xCurrentDestination = V(0, 0, 20);
		Vand_ServerEntity_Actor& rxActor = Actor(302);
		rxActor.m_fHealth = 100.0f;
		rxActor.SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
		Place(302, V(0, 0, 2.0f));
		Ready();
		// Applied after the cache is built, so the actor is still listed when it dies or is
		// switched off. The steering has to check its state again instead of relying on the cache.
		rxCase.m_fnSet(Brain(), rxActor);
		V xVelocity(0, 0, 1.0f);
		EXPECT_EQ(m_pxTactics->AddAvoidanceSteering(xVelocity, rxCase.m_bIgnoreMotion), rxCase.m_bTurned);
	}
	// An actor gone from the world since it was cached is passed over.
	Brain().m_uCurrentTargetGuid = 999;
	Brain().m_xCurrentDestination = V(0, 0, 20);
	// Written straight into the cache, as a rebuild would list only actors that exist.
	m_pxTactics->m_auCloseGuids[0] = 4242;
	m_pxTactics->m_iNumCloseGuids = 1;
	V xVelocity(0, 0, 1.0f);
	EXPECT_FALSE(m_pxTactics->AddAvoidanceSteering(xVelocity, true));
}

TEST_F(Quor_Tactics, SteeringDoesNothingWhenSwitchedOffOrStanding)
{
	Place(302, V(0, 0, 1.0f));
	Ready();
	m_pxTactics->SetUseCharAvoid(false);
	V xVelocity(0, 0, 1.0f);
	EXPECT_FALSE(m_pxTactics->AddAvoidanceSteering(xVelocity, true));
	EXPECT_EQ(xVelocity, V(0, 0, 1.0f));
	m_pxTactics->SetUseCharAvoid(true);
	// Just under the 0.001 from which a velocity has a direction to turn. The obstacle is 1 m
	// ahead and the probe is due, so the empty ray list below shows that both calls returned
	// before probing.
	V xStill(0, 0, 0.0009f);
	EXPECT_FALSE(m_pxTactics->AddAvoidanceSteering(xStill, true));
	EXPECT_EQ(xStill, V(0, 0, 0.0009f));
	EXPECT_TRUE(s_axProbeRays.empty());
}

TEST_F(Quor_Tactics, TheNearestObstacleWinsAndTheFirstOnEqualDistances)
{
	// Both are exactly 1 m away, since 0.36 + 0.64 = 1, on opposite sides; 303 is at about 1.53 m.
	// The sign of the turn therefore tells which of the two was taken.
	Place(301, V(-0.6f, 0, 0.8f));
	Place(302, V(0.6f, 0, 0.8f));
	Place(303, V(-0.3f, 0, 1.5f)); // farther: never the obstacle
	Ready();
	ASSERT_EQ(m_pxTactics->m_iNumCloseGuids, 3);
	// Which of the pair comes first depends on the actor list, so it is read from the cache rather
	// than fixed.
	u32 uFirst = 0;
	for (u32 uGuid : Cached())
		if (uGuid != 303 && !uFirst)
			uFirst = uGuid;
	V xVelocity(0, 0, 1.0f);
	ASSERT_TRUE(m_pxTactics->AddAvoidanceSteering(xVelocity, true));
	// Away from the first of the two: towards -X from 302, towards +X from 301.
	EXPECT_NEAR(TurnOf(V(0, 0, 1), xVelocity), uFirst == 302 ? kfMaxAngle : -kfMaxAngle, 1e-5f);
}

TEST_F(Quor_Tactics, TheProbeLooksOneMetreAheadAtWaistHeightPastTheCharacter)
{
	m_pxSelf->m_pxDynamicObject->SetFlagsOfPolysToIgnore(0x6104);
	PutSelf(V(1, 0.8f, 0));
	// Offset (0.6, 0, 0.8) from the character, so 1 m away on the +X side: the full angle towards
	// -X.
	Place(302, V(1.6f, 0.8f, 0.8f));
	Ready();
	V xVelocity(0, 0, 3.0f);
	ASSERT_TRUE(m_pxTactics->AddAvoidanceSteering(xVelocity, true));
	ASSERT_EQ(s_axProbeRays.size(), 1u);
	const Kelvo_LOS_InputData& rxRay = s_axProbeRays[0];
	// The ray starts 0.5 m below the character's position, 0.8 - 0.5 = 0.3, and runs level. Its
	// direction is of unit length although the velocity is 3, so the 1 m range is a true distance.
	EXPECT_EQ(rxRay.m_xOrigin, V(1, 0.3f, 0));
	EXPECT_NEAR(rxRay.m_xDirection.x, -std::sin(kfMaxAngle), 1e-5f);
	EXPECT_NEAR(rxRay.m_xDirection.z, std::cos(kfMaxAngle), 1e-5f);
	EXPECT_NEAR(rxRay.m_xDirection.Magnitude(), 1.0f, 1e-5f);
	EXPECT_EQ(rxRay.m_fInitialMaximumRange, 1.0f);
	EXPECT_EQ(rxRay.m_uEntityToIgnore, kuSelf);
	EXPECT_TRUE(rxRay.BoundingBoxOnly());
	// Taken over from the character's own physics object, so the probe ignores the same polygons
	// as the character does.
	EXPECT_EQ(rxRay.m_uPolyFlagsToIgnore, 0x6104u);
	EXPECT_TRUE(m_pxTactics->HasFlag(Tactics::kuLastWaypointSpaceTestPassed));
	EXPECT_TRUE(m_pxTactics->HasFlag(Tactics::kuLastLOSTestPassed));
	EXPECT_FALSE(m_pxTactics->HasFlag(Tactics::kuLastTurnDirClockwise));
	// The character's position is kept, not the ray's origin; later movement is measured from
	// here.
	EXPECT_EQ(m_pxTactics->m_xLastLOSTestActorPos, V(1, 0.8f, 0));
	// A passed probe holds for 1.5 s, a failed one for 0.5 s.
	EXPECT_EQ(m_pxTactics->m_fAvoidanceTestTimer, 1.5f);
}

TEST_F(Quor_Tactics, ABlockedSideGivesWayToTheOtherAndBothBlockedHoldHalfASecond)
{
	Place(302, V(0.6f, 0, 0.8f)); // first choice: turn towards -X
	Ready();
	// Blocks just the rays towards -X, so the first choice fails and the second ray, towards +X,
	// passes.
	s_fnBlocks = [](const Kelvo_LOS_InputData& r) { return r.m_xDirection.x < 0.0f; };
	V xVelocity(0, 0, 1.0f);
	ASSERT_TRUE(m_pxTactics->AddAvoidanceSteering(xVelocity, true));
	EXPECT_EQ(s_axProbeRays.size(), 2u);
	EXPECT_NEAR(TurnOf(V(0, 0, 1), xVelocity), -kfMaxAngle, 1e-5f) << "the other side";
	EXPECT_TRUE(m_pxTactics->HasFlag(Tactics::kuLastTurnDirClockwise));

	// Both sides blocked: left alone, no probe for 0.5 s unless the character moves 1.4 m.
	s_fnBlocks = [](const Kelvo_LOS_InputData&) { return true; };
	s_axProbeRays.clear();
	m_pxTactics->m_fAvoidanceTestTimer = 0.0f;
	xVelocity = V(0, 0, 1.0f);
	EXPECT_FALSE(m_pxTactics->AddAvoidanceSteering(xVelocity, true));
	EXPECT_EQ(xVelocity, V(0, 0, 1.0f));
	EXPECT_EQ(s_axProbeRays.size(), 2u);
	EXPECT_EQ(m_pxTactics->m_fAvoidanceTestTimer, 0.5f);
	s_fnBlocks = nullptr;
	// Leaves about 0.1 s on the countdown. Nothing is blocked any more, yet the steering still
	// refuses, because the stored failure is used until the countdown ends.
	m_pxTactics->PerFrameUpdate(0.4f);
	EXPECT_FALSE(m_pxTactics->AddAvoidanceSteering(xVelocity, true)) << "the failed results stand";
	EXPECT_EQ(s_axProbeRays.size(), 2u);
	m_pxTactics->PerFrameUpdate(0.1f);
	EXPECT_TRUE(m_pxTactics->AddAvoidanceSteering(xVelocity, true));
	// A single further ray: the first side passes, so the other one is not tried.
	EXPECT_EQ(s_axProbeRays.size(), 3u);

	// Moved 1.4 m since the last probe that passed: probed again at once.
	s_fnBlocks = [](const Kelvo_LOS_InputData&) { return true; };
	m_pxTactics->m_fAvoidanceTestTimer = 0.0f;
	xVelocity = V(0, 0, 1.0f);
	EXPECT_FALSE(m_pxTactics->AddAvoidanceSteering(xVelocity, true));
	s_axProbeRays.clear();
	s_fnBlocks = nullptr;
	// sqrt(2) = 1.414 m from the origin, where the last probe passed, so just over the limit. The
	// failure just above left 0.5 s on the countdown and no time passes, so movement alone causes
	// the new probe. The obstacle moves along to keep its offset of (0.6, 0, 0.8).
	PutSelf(V(-1.0f, 0, -1.0f));
	Place(302, V(-0.4f, 0, -0.2f));
	EXPECT_TRUE(m_pxTactics->AddAvoidanceSteering(xVelocity, true));
	EXPECT_EQ(s_axProbeRays.size(), 1u);
}

TEST_F(Quor_Tactics, AProbePointOutsideTheWaypointsFailsBeforeAnyRay)
{
	// One small waypoint round the character: 1 m ahead lies outside it on either side.
	m_pxGraph.reset();
	// At the full angle the probe points are (-0.951, 0, 0.309) and (0.951, 0, 0.309), both past
	// the 0.9 extent. The old graph is released first, as plain assignment would build the new one
	// while the old one still existed.
	m_pxGraph = std::make_unique<Test_NavGraph>(std::vector<Test_NavGraph::Waypoint>{{{0, 0, 0}, {0}}}, 0.9f);
	Place(302, V(0, 0, 1.0f));
	Ready();
	V xVelocity(0, 0, 1.0f);
	EXPECT_FALSE(m_pxTactics->AddAvoidanceSteering(xVelocity, true));
	EXPECT_TRUE(s_axProbeRays.empty());
	EXPECT_FALSE(m_pxTactics->HasFlag(Tactics::kuLastWaypointSpaceTestPassed));
	EXPECT_EQ(m_pxTactics->m_fAvoidanceTestTimer, 0.5f);
	// Only the probe point towards -X lies in a waypoint: the turn goes that way.
	m_pxGraph.reset();
	m_pxGraph = std::make_unique<Test_NavGraph>(
		std::vector<Test_NavGraph::Waypoint>{{{0, 0, 0}, {1}, 0.9f}, {V(-std::sin(kfMaxAngle), 0, std::cos(kfMaxAngle)), {0}, 0.2f}});
	Place(302, V(-0.01f, 0, 1.0f)); // first choice: towards +X
	// The failure above left 0.5 s on the countdown; without this the stored result would stand
	// and the new graph would not be tested.
	m_pxTactics->m_fAvoidanceTestTimer = 0.0f;
	EXPECT_TRUE(m_pxTactics->AddAvoidanceSteering(xVelocity, true));
	// The squared distance is 0.0001 + 1 = 1.0001, which puts the angle just under the cap.
	EXPECT_NEAR(TurnOf(V(0, 0, 1), xVelocity), kfMaxAngle / 1.0001f, 1e-5f);
}

TEST_F(Quor_Tactics, APassedSideIsKeptUntilTheNextProbe)
{
	Place(302, V(0.6f, 0, 0.8f));
	Ready();
	V xVelocity(0, 0, 1.0f);
	ASSERT_TRUE(m_pxTactics->AddAvoidanceSteering(xVelocity, true));
	// The obstacle crosses over; the side stays while the results stand, the angle follows the distance.
	Place(302, V(-1.2f, 0, 1.6f));
	// Leaves 0.1 s of the 1.5 s that a passed probe holds.
	m_pxTactics->PerFrameUpdate(1.4f);
	xVelocity = V(0, 0, 1.0f);
	ASSERT_TRUE(m_pxTactics->AddAvoidanceSteering(xVelocity, true));
	// The obstacle is now 2 m away on the -X side, since 1.44 + 2.56 = 4, and the turn is still
	// towards -X: the side comes from the stored probe, only the size from the present distance.
	EXPECT_NEAR(TurnOf(V(0, 0, 1), xVelocity), kfMaxAngle / 4.0f, 1e-5f);
	EXPECT_EQ(s_axProbeRays.size(), 1u);
	// Moved less than 1.4 m: still no probe.
	PutSelf(V(0.0f, 0, 1.4f));
	// Keeps the offset at (-1.2, 0, 1.6), so the distance is still 2 m and only the character's
	// own movement could cause a probe.
	Place(302, V(-1.2f, 0, 3.0f));
	xVelocity = V(0, 0, 1.0f);
	ASSERT_TRUE(m_pxTactics->AddAvoidanceSteering(xVelocity, true));
	EXPECT_EQ(s_axProbeRays.size(), 1u);
	// The results expire: probed again, the side now away from where it stands.
	m_pxTactics->PerFrameUpdate(0.2f);
	xVelocity = V(0, 0, 1.0f);
	ASSERT_TRUE(m_pxTactics->AddAvoidanceSteering(xVelocity, true));
	EXPECT_EQ(s_axProbeRays.size(), 2u);
	// Negative is towards +X, away from the obstacle's present side.
	EXPECT_LT(TurnOf(V(0, 0, 1), xVelocity), 0.0f);
}

TEST_F(Quor_Tactics, TurningIsYawOnlyAtALimitedRateUnlessTheRateIsNegative)
{
	constexpr f32 kfPi = 3.14159265f;
	struct Case
	{
		const char* m_szName;
		f32 m_fFrom;
		Kelvo_Euler_3 m_xTo;
		f32 m_fStep, m_fRate;
		Kelvo_Euler_3 m_xExpected;
	};
	// The rate is in whole turns a second, so 0.5 for 0.1 s allows 0.1 pi = 0.314 radians. A
	// target 0.2 away is reached in full; one 1.5 away is approached by 0.314. From 3.0 to -3.0
	// the way across the back is only 0.283. With a limited rate pitch and roll end at 0 whatever
	// the target asks.
	const Case axCases[] = {
		{"rate -1 sets all three angles", 0.0f, {0.3f, 1.0f, 0.2f}, 0.1f, -1.0f, {0.3f, 1.0f, 0.2f}},
		{"0.5 turns a second for 0.1 s", 0.0f, {0.3f, 1.0f, 0.2f}, 0.1f, 0.5f, {0, 0.1f * kfPi, 0}},
		{"within reach: all the way", 0.5f, {0, 0.7f, 0}, 0.1f, 0.5f, {0, 0.7f, 0}},
		{"the other way", 0.5f, {0, -1.0f, 0}, 0.1f, 0.5f, {0, 0.5f - 0.1f * kfPi, 0}},
		{"the short way over the back", 3.0f, {0, -3.0f, 0}, 1.0f, 1.0f, {0, -3.0f, 0}},
		{"exactly half a turn goes the negative way", 0.0f, {0, kfPi, 0}, 0.1f, 0.5f, {0, -0.1f * kfPi, 0}},
		{"rate 0 stands", 0.5f, {0, 2.0f, 0}, 0.1f, 0.0f, {0, 0.5f, 0}},
	};
	for (const Case& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szName);
		m_pxSelf->SetOrientation(Heading(rxCase.m_fFrom));
		m_pxTactics->RotateToOrientation(rxCase.m_xTo, rxCase.m_fStep, rxCase.m_fRate);
		Kelvo_Euler_3 xNow;
		xNow.FromMatrix(m_pxSelf->GetOrientation());
		EXPECT_NEAR(xNow.x, rxCase.m_xExpected.x, 1e-5f);
		// The remainder brings the difference into the range from -pi to pi, so headings a whole
		// turn apart count as equal.
		EXPECT_NEAR(std::remainder(xNow.y - rxCase.m_xExpected.y, 2.0f * kfPi), 0.0f, 1e-5f);
		EXPECT_NEAR(xNow.z, rxCase.m_xExpected.z, 1e-5f);
	}
}

TEST_F(Quor_Tactics, TheDirectionAndMatrixFormsTurnByTheHeadingOfWhatTheyAreGiven)
{
	m_pxSelf->SetOrientation(Heading(0.0f));
	// Equal x and z parts give a heading of pi / 4. One turn a second for one second is enough to
	// get there in a single call.
	m_pxTactics->RotateToDirection(V(1.0f, -1.0f, 1.0f), 1.0f, 1.0f); // looking down too: heading only
	EXPECT_NEAR(Yaw(), 0.785398f, 1e-5f);
	EXPECT_NEAR(m_pxSelf->GetOrientation().GetColumn3().y, 0.0f, 1e-6f);
	// The target is 2.5 - 0.785 = 1.715 radians away, while 0.25 turns a second for one second
	// allows 1.571, so the turn stops short.
	m_pxTactics->RotateToOrientation(Heading(2.5f), 1.0f, 0.25f);
	EXPECT_NEAR(Yaw(), 0.785398f + 1.570796f, 1e-5f) << "a quarter turn at most";
	// A negative rate takes the orientation over at once, whatever the time step.
	m_pxTactics->RotateToOrientation(Heading(-1.0f), 0.5f, -1.0f);
	EXPECT_NEAR(Yaw(), -1.0f, 1e-5f);
}
} // namespace
