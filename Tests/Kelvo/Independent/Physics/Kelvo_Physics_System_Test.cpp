// The physics system's constants and its geometric primitives: ray against triangle, closest points
// of two lines, and a sphere swept against a point, a segment and an edge.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
// Tries the static geometric helpers of the physics system on small cases whose answers can be
// worked out by hand. Outputs are primed with values no correct answer has, which tells a result
// that was written from one left alone. Distances and allowed movements are fractions of the
// vector passed in, not lengths, so a direction or a move need not be of unit length. The helpers
// differ in what they write on a miss, and the tests record that for each.
typedef Kelvo_AVector3 V;

TEST(Kelvo_Physics_System, GravityPointsDownTheYAxisAndAStepIsTwoHundredthsOfASecond)
{
	EXPECT_EQ(Kelvo_Physics_System::GetGravityScalar(), 10.0f);
	EXPECT_EQ(Kelvo_Physics_System::GetGravityDirection(), V(0.0f, 1.0f, 0.0f));
	EXPECT_EQ(Kelvo_Physics_System::GetTimeSlice(), 0.02f);
	Kelvo_Physics_System::s_bStaticObjectsChanged = false;
	Kelvo_Physics_System::NotifyOfChangeToStaticObjects();
	EXPECT_TRUE(Kelvo_Physics_System::s_bStaticObjectsChanged);
}

// The floor triangle V0 (0,0,0), V1 (1,0,0), V2 (0,0,1): its normal (V1 - V0) x (V2 - V0) is
// (0,-1,0), up, since +Y is down.
const V kxT0(0.0f, 0.0f, 0.0f), kxT1(1.0f, 0.0f, 0.0f), kxT2(0.0f, 0.0f, 1.0f);

// For a miss the last two values are placeholders, as the test compares them only after a hit.
struct RayCase
{
	const char* m_szName;
	V m_xOrigin, m_xDirection;
	bool m_bHit, m_bFacing;
	f32 m_fDistance;
};

TEST(Kelvo_Physics_System, RayIntersectsTriAnswersFromEitherSideAndRefusesParallelRays)
{
	// The distance counts direction vectors: from y = -1 with direction (0, 2, 0) the floor is at
	// 0.5. A triangle behind the origin still counts as a hit, with a negative distance, so a
	// caller that wants only what lies ahead has to check the sign. In the last case the
	// determinant is the direction's y, 0.000009, which is under the limit and so taken as
	// parallel.
	const RayCase axCases[] = {
		{"from above, onto the front", V(0.25f, -1.0f, 0.25f), V(0.0f, 1.0f, 0.0f), true, true, 1.0f},
		{"from below, onto the back", V(0.25f, 1.0f, 0.25f), V(0.0f, -1.0f, 0.0f), true, false, 1.0f},
		{"triangle behind the origin", V(0.25f, 1.0f, 0.25f), V(0.0f, 1.0f, 0.0f), true, true, -1.0f},
		{"on the edge V0 V2 (u = 0)", V(0.0f, -2.0f, 0.5f), V(0.0f, 1.0f, 0.0f), true, true, 2.0f},
		{"on the corner V1", V(1.0f, -1.0f, 0.0f), V(0.0f, 2.0f, 0.0f), true, true, 0.5f},
		{"outside the hypotenuse", V(0.6f, -1.0f, 0.6f), V(0.0f, 1.0f, 0.0f), false, false, 0.0f},
		{"parallel to the plane", V(-1.0f, 0.0f, 0.25f), V(1.0f, 0.0f, 0.0f), false, false, 0.0f},
		{"det just inside 0.00001", V(0.25f, -1.0f, 0.25f), V(0.0f, 0.000009f, 1.0f), false, false, 0.0f},
	};
	for (const RayCase& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		// Starts as the opposite of the expected answer, so a call that leaves it unwritten fails.
		bool bFacing = !c.m_bFacing;
		f32 fDistance = -99.0f;
		ASSERT_EQ(Kelvo_Physics_System::RayIntersectsTri(c.m_xOrigin, c.m_xDirection, kxT0, kxT1, kxT2, bFacing,
														  fDistance),
				  c.m_bHit);
		if (!c.m_bHit)
			continue;
		EXPECT_EQ(bFacing, c.m_bFacing);
		EXPECT_NEAR(fDistance, c.m_fDistance, 1e-6f);
	}
}

TEST(Kelvo_Physics_System, SmallestVectorBetweenTwoLinesSolvesForBothParameters)
{
	f32 s = -7.0f, t = -7.0f;
	// Two crossing lines at right angles, one above the other.
	EXPECT_TRUE(Kelvo_Physics_System::SmallestVectorBetweenTwoLines(V(-1, 0, 0), V(1, 0, 0), V(0, -1, -1),
																	 V(0, -1, 1), s, t));
	// Each parameter runs from 0 at a line's start to 1 at its end. A goes from x = -1 to 1 and
	// passes under B at x = 0, halfway along.
	EXPECT_NEAR(s, 0.5f, 1e-6f);
	EXPECT_NEAR(t, 0.5f, 1e-6f);
	// The closest point of A lies before its start: both written, answer false.
	EXPECT_FALSE(Kelvo_Physics_System::SmallestVectorBetweenTwoLines(V(1, 0, 0), V(3, 0, 0), V(0, -1, -1),
																	  V(0, -1, 1), s, t));
	// A now runs from x = 1 to 3, and B is at x = 0, so s is (0 - 1) / 2 = -0.5.
	EXPECT_NEAR(s, -0.5f, 1e-6f);
	EXPECT_NEAR(t, 0.5f, 1e-6f);
	// Parallel lines: nothing written.
	s = t = -7.0f;
	EXPECT_FALSE(Kelvo_Physics_System::SmallestVectorBetweenTwoLines(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), V(2, 1, 0), s,
																	  t));
	EXPECT_EQ(s, -7.0f);
	EXPECT_EQ(t, -7.0f);
}

// One table row for the three sweep tests. The point sweep uses m_xLineStart alone, and the edge
// sweep does not read m_fAllowedIn.
struct SweepCase
{
	const char* m_szName;
	V m_xLineStart, m_xLineEnd;
	f32 m_fAllowedIn;
	bool m_bHit;
	f32 m_fAllowedOut;
	V m_xPoint;
};

// A sphere of radius 1 starting at the origin and moving (4, 0, 0).
const V kxStart(0.0f, 0.0f, 0.0f), kxMove(4.0f, 0.0f, 0.0f);

TEST(Kelvo_Physics_System, SweptSphereVsPointLowersTheAllowedMovementToTheFirstTouch)
{
	// The sphere touches the point at x = 3 when its centre reaches x = 2, which is 2 of the 4
	// units, or 0.5. With an allowance of 0.4 the sphere stops at 1.6, short of the touch, and the
	// allowance stays as it was.
	const SweepCase axCases[] = {
		{"ahead", V(3, 0, 0), V(), 1.0f, true, 0.5f, V(3, 0, 0)},
		{"ahead, beyond the allowed movement", V(3, 0, 0), V(), 0.4f, false, 0.4f, V()},
		{"already inside the sphere", V(0.5f, 0, 0), V(), 1.0f, false, 1.0f, V()},
		{"off to the side by more than the radius", V(2, 1.5f, 0), V(), 1.0f, false, 1.0f, V()},
	};
	for (const SweepCase& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		V xPoint(-9, -9, -9);
		f32 fAllowed = c.m_fAllowedIn;
		ASSERT_EQ(Kelvo_Physics_System::SweptSphereVsPoint(1.0f, kxStart, kxMove, c.m_xLineStart, xPoint, fAllowed),
				  c.m_bHit);
		EXPECT_NEAR(fAllowed, c.m_fAllowedOut, 1e-6f);
		if (c.m_bHit)
		{
			EXPECT_TRUE(Test_Near(xPoint, c.m_xPoint));
		}
	}
}

TEST(Kelvo_Physics_System, SweptSphereVsLineSegmentTouchesTheSegmentsInsideOnly)
{
	// The touch must fall between the segment's ends. The segment from z = 2 to 4 is missed
	// because the sphere meets its line at z = 0; the ends are left to the edge sweep.
	const SweepCase axCases[] = {
		{"a segment across the path", V(3, 0, -1), V(3, 0, 1), 1.0f, true, 0.5f, V(3, 0, 0)},
		// The segment's own allowed movement is written whatever was passed in.
		{"across the path, small allowance", V(3, 0, -1), V(3, 0, 1), 0.1f, true, 0.5f, V(3, 0, 0)},
		{"foot beyond the segment's end", V(3, 0, 2), V(3, 0, 4), 1.0f, false, 1.0f, V()},
		{"out of reach", V(9, 0, -1), V(9, 0, 1), 1.0f, false, 1.0f, V()},
		{"moving along its line", V(6, 0, 0), V(8, 0, 0), 1.0f, false, 1.0f, V()},
		{"a segment of no length", V(3, 0, 0), V(3, 0, 0), 1.0f, false, 1.0f, V()},
	};
	for (const SweepCase& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		V xPoint(-9, -9, -9);
		f32 fAllowed = c.m_fAllowedIn;
		ASSERT_EQ(Kelvo_Physics_System::SweptSphereVsLineSegment(1.0f, kxStart, kxMove, c.m_xLineStart, c.m_xLineEnd,
																  xPoint, fAllowed),
				  c.m_bHit);
		// The allowed movement is compared only after a hit, so this test says nothing of its
		// value after a miss.
		if (c.m_bHit)
		{
			EXPECT_NEAR(fAllowed, c.m_fAllowedOut, 1e-5f);
			EXPECT_TRUE(Test_Near(xPoint, c.m_xPoint, 1e-5f));
		}
	}
}

TEST(Kelvo_Physics_System, SweptSphereVsEdgeFindsTheNearerEndWhenMovingAlongTheEdgesLine)
{
	// In the third case the end at (2, 0.5) lies off the path, so the touch comes at x = 2 -
	// sqrt(1 - 0.25) = 1.134, and 1.134 / 4 = 0.2835.
	const SweepCase axCases[] = {
		{"along the edge's line towards its start", V(2, 0, 0), V(4, 0, 0), 0.0f, true, 0.25f, V(2, 0, 0)},
		{"across the inside", V(3, 0, -1), V(3, 0, 1), 0.0f, true, 0.5f, V(3, 0, 0)},
		{"an end reached before the inside", V(2, 0.5f, 0), V(5, 3, 0), 0.0f, true, 0.28349365f, V(2, 0.5f, 0)},
		{"nothing in reach", V(2, 5, 0), V(3, 5, 0), 0.0f, false, 1.0f, V()},
	};
	for (const SweepCase& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		V xPoint(-9, -9, -9);
		// An impossible input, to show that the edge sweep sets the value itself: with nothing in
		// reach it comes back as 1, the full move.
		f32 fAllowed = -3.0f;
		ASSERT_EQ(Kelvo_Physics_System::SweptSphereVsEdge(1.0f, kxStart, kxMove, c.m_xLineStart, c.m_xLineEnd, xPoint,
														  fAllowed),
				  c.m_bHit);
		EXPECT_NEAR(fAllowed, c.m_fAllowedOut, 1e-5f);
		if (c.m_bHit)
		{
			EXPECT_TRUE(Test_Near(xPoint, c.m_xPoint, 1e-5f));
		}
	}
}
} // namespace
