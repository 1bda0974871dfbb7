// Movement queries: legs against the static world and bodies, stopping 0.005 short, sliding along
// what was touched, the climb of faces with flag 0x10, and the filters.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Physics/Kelvo_Physics_MovementQuery.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_MovementQuery_Results.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_PhysicsWorld.h"

namespace
{
typedef Kelvo_AVector3 V;
typedef Kelvo_Physics_MovementQuery Query;
typedef Kelvo_Physics_MovementQuery_Results Results;

class Kelvo_Physics_MovementQuery_Test : public Test_PhysicsWorld
{
protected:
	// A unit cube about the reference point.
	static Kelvo_OBB Cube()
	{
		Kelvo_AMatrix3x3 I;
		I.Identity();
		return Kelvo_OBB(V(0.5f, 0.5f, 0.5f), V(0, 0, 0), I);
	}
	// The world only, sliding, with the box swept as itself.
	static Query WorldQuery(const V& xStart, const V& xDisplacement, bool bStopAtFirst = false)
	{
		return Query(xStart, xDisplacement, Cube(), Query::KELVO_PMQCP_OBB, 0, bStopAtFirst, false, false, false, true,
					 false, ~0u, ~0u);
	}
	// Bodies of every kind and not the world.
	static Query BodiesQuery(const V& xStart, const V& xDisplacement, u32 uGroups = ~0u)
	{
		return Query(xStart, xDisplacement, Cube(), Query::KELVO_PMQCP_OBB, 0, true, true, true, true, false, true,
					 uGroups, ~0u);
	}
	void LoadFloor()
	{
		Tool_PhysicsEnvironmentWriter xWriter;
		xWriter.AddFloor(-10, 10, -10, 10, 0.0f);
		ASSERT_TRUE(m_xWorld.Load(xWriter));
	}
	// A wall in the plane x = 0 facing +X, with the polygon flags given.
	void LoadWall(u16 usFlags = 0)
	{
		Tool_PhysicsEnvironmentWriter xWriter;
		xWriter.AddWall(0, -10, 0, 10, -5, 5, usFlags);
		ASSERT_TRUE(m_xWorld.Load(xWriter));
	}
	const Kelvo_Collision_Box m_xCube = Box(0.5f, 0.5f, 0.5f);
};

TEST_F(Kelvo_Physics_MovementQuery_Test, TheQueryKeepsWhatItIsGivenAndIgnoresNoBodyAtFirst)
{
	const Query xQuery(V(1, 2, 3), V(4, 5, 6), Cube(), Query::KELVO_PMQCP_SPHERESTACK, 0x6104, true, false, true, false,
					   true, false, 0x11, 0x22);
	EXPECT_EQ(xQuery.GetHandleToIgnore(), -1);
	EXPECT_EQ(xQuery.m_usFlags, Query::kusStopAtFirstCollision | Query::kusCollideWithExternalControlObjects |
									Query::kusCollideWithEnvironment);
	EXPECT_EQ(xQuery.GetFlagsToIgnore(), 0x6104);
	EXPECT_EQ(xQuery.GetCollisionProxy(), Query::KELVO_PMQCP_SPHERESTACK);
	EXPECT_EQ(xQuery.GetCollisionGroups(), 0x11u);
	EXPECT_EQ(xQuery.GetCollisionGroupsToCollideWIth(), 0x22u);
}

TEST_F(Kelvo_Physics_MovementQuery_Test, AZeroDisplacementRunsNoLegAndReturnsTheStart)
{
	LoadFloor();
	const Results xResults(WorldQuery(V(0, -0.4f, 0), V(0, 0, 0)));
	EXPECT_EQ(xResults.GetAllowedDisplacement(), V(0, 0, 0));
	EXPECT_EQ(xResults.GetEndPosition(), V(0, -0.4f, 0));
}

// Straight down onto a floor: the leg stops 0.005 short of the touch and, with no sideways part, the
// query ends there.
TEST_F(Kelvo_Physics_MovementQuery_Test, AVerticalQueryStopsShortOfTheFloor)
{
	LoadFloor();
	for (const Query::KELVO_PMQ_COLLISION_PROXY eProxy : {Query::KELVO_PMQCP_OBB, Query::KELVO_PMQCP_SPHERE})
	{
		Query xQuery = WorldQuery(V(0, -3, 0), V(0, 5, 0));
		xQuery.m_eCollisionProxy = eProxy;
		const Results xResults(xQuery);
		EXPECT_TRUE(Test_Near(xResults.GetAllowedDisplacement(), V(0, 2.495f, 0), 2e-5f)) << eProxy;
		EXPECT_TRUE(Test_Near(xResults.GetEndPosition(), V(0, -0.505f, 0), 2e-5f)) << eProxy;
	}
}

// Diagonally into a wall: the first leg stops 0.005 short, the direction loses its part into the wall
// with 1 % to spare, and the whole remaining distance goes along the new direction.
TEST_F(Kelvo_Physics_MovementQuery_Test, AHorizontalQueryIntoAWallSlidesAlongIt)
{
	LoadWall();
	const Results xResults(WorldQuery(V(1.5f, -1, 0), V(-2, 0, 2)));
	const f32 L = std::sqrt(8.0f), a = 0.5f * L - 0.005f;
	V D(-1, 0, 1);
	D.Normalise();
	const V xFirstLeg = D * a;
	D += V(1, 0, 0) * (1.01f * -D.m_fX);
	D.Normalise();
	const V xExpected = xFirstLeg + D * (L - a);
	EXPECT_TRUE(Test_Near(xResults.GetAllowedDisplacement(), xExpected, 1e-4f));
	EXPECT_GT(xResults.GetEndPosition().m_fX, 0.5f) << "off the wall, not through it";
	EXPECT_TRUE(Test_Near(xResults.GetEndPosition(), V(1.5f, -1, 0) + xExpected, 1e-4f));
}

TEST_F(Kelvo_Physics_MovementQuery_Test, StoppingAtTheFirstCollisionGivesTheFirstLegOnly)
{
	LoadWall();
	const Results xResults(WorldQuery(V(1.5f, -1, 0), V(-2, 0, 2), true));
	V D(-1, 0, 1);
	D.Normalise();
	EXPECT_TRUE(Test_Near(xResults.GetAllowedDisplacement(), D * (0.5f * std::sqrt(8.0f) - 0.005f), 1e-5f));
}

// Head on into a wall the slide leaves a direction 0.01 long, under 0.1: the query ends.
TEST_F(Kelvo_Physics_MovementQuery_Test, ASlideThatLeavesLessThanATenthEndsTheQuery)
{
	LoadWall();
	const Results xResults(WorldQuery(V(1.5f, -1, 0), V(-3, 0, 0)));
	EXPECT_TRUE(Test_Near(xResults.GetAllowedDisplacement(), V(-0.995f, 0, 0), 2e-5f));
}

// A face with flag 0x10 whose normal is within 45 degrees of level turns the slide into a climb: the
// direction's Y becomes -30 (up) before it is normalised and slid.
TEST_F(Kelvo_Physics_MovementQuery_Test, AFaceWithTheClimbFlagTurnsTheSlideUpwards)
{
	LoadWall(0x10);
	const Results xResults(WorldQuery(V(1.5f, 0, 0), V(-3, 0, 0)));
	V D(-1, -30, 0);
	D.Normalise();
	D += V(1, 0, 0) * (1.01f * -D.m_fX);
	D.Normalise();
	const V xExpected = V(-0.995f, 0, 0) + D * (3.0f - 0.995f);
	EXPECT_TRUE(Test_Near(xResults.GetAllowedDisplacement(), xExpected, 1e-4f));
	EXPECT_LT(xResults.GetEndPosition().m_fY, -1.9f) << "climbed";
}

TEST_F(Kelvo_Physics_MovementQuery_Test, ABoxStartingInsideAWorldFaceGoesNowhere)
{
	LoadWall();
	const Results xResults(WorldQuery(V(0.2f, 0, 0), V(-1, 0, 1)));
	EXPECT_EQ(xResults.GetAllowedDisplacement(), V(0, 0, 0));
}

TEST_F(Kelvo_Physics_MovementQuery_Test, BodiesStopTheBoxUnlessIgnoredOrOutsideItsGroups)
{
	Kelvo_Physics_Object* pxBlock = MakeObject(KELVO_PHYSICS_OBJECT_STATIC, m_xCube, Kelvo_Vector_3(3, 0, 0));
	BodyOf(pxBlock).m_uCollisionGroupsBelongedTo = 0x2;
	RunSteps(1);
	const Results xStopped(BodiesQuery(V(0, 0, 0), V(5, 0, 0)));
	EXPECT_TRUE(Test_Near(xStopped.GetAllowedDisplacement(), V(1.995f, 0, 0), 2e-5f));

	Query xIgnoring = BodiesQuery(V(0, 0, 0), V(5, 0, 0));
	xIgnoring.SetHandleToIgnore(pxBlock->m_iRigidBodyHandle);
	EXPECT_EQ(Results(xIgnoring).GetAllowedDisplacement(), V(5, 0, 0));
	Query xOtherGroups = BodiesQuery(V(0, 0, 0), V(5, 0, 0));
	xOtherGroups.m_uCollisionGroupsToCollideWith = 0x1;
	EXPECT_EQ(Results(xOtherGroups).GetAllowedDisplacement(), V(5, 0, 0));

	// Overlapping the body from the start: no travel, and the slide reverses the direction to nothing.
	Query xInside = BodiesQuery(V(2.5f, 0, 0), V(5, 0, 0));
	xInside.m_usFlags &= static_cast<u16>(~Query::kusStopAtFirstCollision);
	EXPECT_EQ(Results(xInside).GetAllowedDisplacement(), V(0, 0, 0));
}

// Actors alone enable no body test: such a query passes through actors and everything else.
TEST_F(Kelvo_Physics_MovementQuery_Test, AQueryForActorsOnlyMeetsNoBody)
{
	MakeObject(KELVO_PHYSICS_OBJECT_ACTOR, m_xCube, Kelvo_Vector_3(2, 0, 0))->SetFeelsGravity(false);
	MakeObject(KELVO_PHYSICS_OBJECT_STATIC, m_xCube, Kelvo_Vector_3(3, 0, 0));
	RunSteps(1);
	const Query xActorsOnly(V(0, 0, 0), V(5, 0, 0), Cube(), Query::KELVO_PMQCP_OBB, 0, true, false, false, true, false,
							false, ~0u, ~0u);
	EXPECT_EQ(Results(xActorsOnly).GetAllowedDisplacement(), V(5, 0, 0));
	Query xWithStatics = xActorsOnly;
	xWithStatics.m_usFlags |= Query::kusCollideWithStaticObjects;
	EXPECT_TRUE(Test_Near(Results(xWithStatics).GetAllowedDisplacement(), V(0.995f, 0, 0), 2e-5f)) << "the actor";
}
} // namespace
