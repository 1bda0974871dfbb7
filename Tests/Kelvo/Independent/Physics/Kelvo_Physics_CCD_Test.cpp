// The separating-axis box tests: a box swept against a box and against a triangle, a box overlapping
// a triangle, and a box overlapping a sphere.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Physics/Kelvo_OBB.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_CCD.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Tri.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_Physics.h"

namespace
{
typedef Kelvo_AVector3 V_PhysicsCCD;

Kelvo_OBB Cube(const V_PhysicsCCD& xCentre, f32 fHalf = 0.5f, const Kelvo_AMatrix3x3& M = Kelvo_Maths::IdentityAMatrix3x3)
{
	return Kelvo_OBB(V_PhysicsCCD(fHalf, fHalf, fHalf), xCentre, M);
}

// A large floor triangle at y = 0 whose front faces up (-Y).
const Kelvo_Physics_Tri kxFloor(V_PhysicsCCD(-10, 0, -10), V_PhysicsCCD(10, 0, -10), V_PhysicsCCD(-10, 0, 10));

struct FaceSweepCase
{
	const char* m_szName;
	Kelvo_AMatrix3x3 m_xOrientation;
	f32 m_fLowestPoint; // how far the box reaches below its centre
};

TEST(Kelvo_Physics_CCD, ABoxSweptAtAFacesFrontGetsTheFaceNormalAndTheTimeItReachesThePlane)
{
	const f32 kfQuarter = 0.78539816f;
	const FaceSweepCase axCases[] = {
		{"aligned", Kelvo_Maths::IdentityAMatrix3x3, 0.5f},
		{"turned 45 degrees about Z", Test_TurnAboutZ(kfQuarter), 0.70710678f},
		{"turned about Z and X", Test_TurnAboutZ(0.4f) * Test_TurnAboutX(0.3f), 0.0f},
	};
	for (const FaceSweepCase& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		const Kelvo_OBB xBox = Cube(V_PhysicsCCD(0, -2, 0), 0.5f, c.m_xOrientation);
		f32 fLowest = c.m_fLowestPoint;
		if (fLowest == 0.0f)
			for (const V_PhysicsCCD& xAxis : {c.m_xOrientation.m_xCol1, c.m_xOrientation.m_xCol2, c.m_xOrientation.m_xCol3})
				fLowest += 0.5f * std::fabs(xAxis.m_fY);
		V_PhysicsCCD xNormal;
		u32 uAxis = 0;
		bool bEdge = true;
		const f32 fTime = Kelvo_Physics_CCD::FindTimeOfIntersection_SweptOBBVsTri(xBox, V_PhysicsCCD(0, 4, 0), kxFloor, xNormal,
																				  uAxis, bEdge, true);
		EXPECT_NEAR(fTime, (2.0f - fLowest) / 4.0f, 1e-5f);
		EXPECT_TRUE(Test_Near(xNormal, kxTestUp));
		EXPECT_FALSE(bEdge);
		EXPECT_EQ(uAxis, 0u) << "a hit leaves the remembered axis alone";
	}
}

TEST(Kelvo_Physics_CCD, TheTriangleSweepIgnoresMotionAlongOrAwayFromTheFrontWithFrontFacesOnly)
{
	const Kelvo_OBB xBox = Cube(V_PhysicsCCD(0, -2, 0));
	const V_PhysicsCCD axMotions[] = {V_PhysicsCCD(3, 0, 0), V_PhysicsCCD(0, -4, 0), V_PhysicsCCD(0, 0, 0)};
	for (const V_PhysicsCCD& d : axMotions)
	{
		V_PhysicsCCD xNormal(7, 7, 7);
		u32 uAxis = 5;
		bool bEdge = true;
		EXPECT_EQ(Kelvo_Physics_CCD::FindTimeOfIntersection_SweptOBBVsTri(xBox, d, kxFloor, xNormal, uAxis, bEdge, true),
				  Kelvo_Physics_CCD::kfNoHit);
		EXPECT_FALSE(bEdge);
		EXPECT_EQ(uAxis, 5u);
	}
	// From behind without the one-sided option the box hits the back.
	V_PhysicsCCD xNormal;
	u32 uAxis = 0;
	bool bEdge;
	const f32 fTime = Kelvo_Physics_CCD::FindTimeOfIntersection_SweptOBBVsTri(Cube(V_PhysicsCCD(0, 2, 0)), V_PhysicsCCD(0, -4, 0), kxFloor,
																			  xNormal, uAxis, bEdge, false);
	EXPECT_NEAR(fTime, 1.5f / 4.0f, 1e-5f);
	EXPECT_TRUE(Test_Near(xNormal, V_PhysicsCCD(0, 1, 0)));
}

TEST(Kelvo_Physics_CCD, TheTriangleSweepRemembersTheAxisThatSeparatedAndStartsThereNextTime)
{
	// Beside the floor's hypotenuse (x + z = 0 from (10, 0, -10) to (-10, 0, 10)): the first axis the
	// walk from 0 finds separating is A2 x E1, the diagonal one, number 4.
	const Kelvo_OBB xBox = Cube(V_PhysicsCCD(20, -2, 0));
	V_PhysicsCCD xNormal;
	u32 uAxis = 0;
	bool bEdge;
	EXPECT_EQ(Kelvo_Physics_CCD::FindTimeOfIntersection_SweptOBBVsTri(xBox, V_PhysicsCCD(0, 4, 0), kxFloor, xNormal, uAxis, bEdge,
																	   true),
			  Kelvo_Physics_CCD::kfNoHit);
	EXPECT_EQ(uAxis, 4u);
	// From 5 (A2 x E2, the X axis, which separates too) the walk stops there at once; from 12 it wraps
	// past the face normal and the Y axes to 4 again.
	const u32 auStarts[][2] = {{5, 5}, {12, 4}, {4, 4}};
	for (const auto& auStart : auStarts)
	{
		uAxis = auStart[0];
		EXPECT_EQ(Kelvo_Physics_CCD::FindTimeOfIntersection_SweptOBBVsTri(xBox, V_PhysicsCCD(0, 4, 0), kxFloor, xNormal, uAxis,
																		   bEdge, true),
				  Kelvo_Physics_CCD::kfNoHit);
		EXPECT_EQ(uAxis, auStart[1]);
	}
}

TEST(Kelvo_Physics_CCD, ABoxThatStartsInsideATriangleGetsMinusOneAndOneThatStopsShortGetsNoHit)
{
	V_PhysicsCCD xNormal;
	u32 uAxis = 0;
	bool bEdge;
	EXPECT_EQ(Kelvo_Physics_CCD::FindTimeOfIntersection_SweptOBBVsTri(Cube(V_PhysicsCCD(0, -0.25f, 0)), V_PhysicsCCD(0, 1, 0), kxFloor,
																	   xNormal, uAxis, bEdge, true),
			  Kelvo_Physics_CCD::kfStartsInside);
	EXPECT_EQ(Kelvo_Physics_CCD::FindTimeOfIntersection_SweptOBBVsTri(Cube(V_PhysicsCCD(0, -3, 0)), V_PhysicsCCD(0, 1, 0), kxFloor, xNormal,
																	   uAxis, bEdge, true),
			  Kelvo_Physics_CCD::kfNoHit);
}

TEST(Kelvo_Physics_CCD, ABoxSweptAgainstAParallelBoxStopsWhereTheFacesMeet)
{
	const Kelvo_OBB xStanding = Cube(V_PhysicsCCD(0, 0, 0));
	f32 fTime = 1.0f;
	V_PhysicsCCD xNormal;
	ASSERT_TRUE(Kelvo_Physics_CCD::FindTimeOfIntersection_SweptOBBVsOBB(Cube(V_PhysicsCCD(0, -3, 0)), xStanding, V_PhysicsCCD(0, 4, 0), fTime,
																		xNormal, false));
	EXPECT_NEAR(fTime, 0.5f, 1e-6f);
	EXPECT_TRUE(Test_Near(xNormal, kxTestUp)) << "from the standing box towards the moving one";

	// Only a hit earlier than the time passed in counts.
	fTime = 0.4f;
	EXPECT_FALSE(Kelvo_Physics_CCD::FindTimeOfIntersection_SweptOBBVsOBB(Cube(V_PhysicsCCD(0, -3, 0)), xStanding, V_PhysicsCCD(0, 4, 0), fTime,
																		 xNormal, false));
	EXPECT_EQ(fTime, 0.4f);
	// Passing beside it.
	fTime = 1.0f;
	EXPECT_FALSE(Kelvo_Physics_CCD::FindTimeOfIntersection_SweptOBBVsOBB(Cube(V_PhysicsCCD(1.5f, -3, 0)), xStanding, V_PhysicsCCD(0, 4, 0),
																		 fTime, xNormal, false));
}

TEST(Kelvo_Physics_CCD, BoxesThatStartInContactReportTheStartOrNothing)
{
	const Kelvo_OBB xStanding = Cube(V_PhysicsCCD(0, 0, 0));
	f32 fTime = 1.0f;
	V_PhysicsCCD xNormal;
	// Overlapping at the start: time 0 and the normal against the motion, or nothing when asked.
	EXPECT_FALSE(Kelvo_Physics_CCD::FindTimeOfIntersection_SweptOBBVsOBB(Cube(V_PhysicsCCD(0.2f, 0, 0)), xStanding, V_PhysicsCCD(0, 4, 0),
																		 fTime, xNormal, true));
	ASSERT_TRUE(Kelvo_Physics_CCD::FindTimeOfIntersection_SweptOBBVsOBB(Cube(V_PhysicsCCD(0.2f, 0, 0)), xStanding, V_PhysicsCCD(0, 4, 0),
																		fTime, xNormal, false));
	EXPECT_EQ(fTime, 0.0f);
	EXPECT_TRUE(Test_Near(xNormal, kxTestUp));
	// A touch within -0.0001 of the start is reported with its small negative time.
	fTime = 1.0f;
	ASSERT_TRUE(Kelvo_Physics_CCD::FindTimeOfIntersection_SweptOBBVsOBB(Cube(V_PhysicsCCD(0, -0.99996f, 0)), xStanding, V_PhysicsCCD(0, 4, 0),
																		fTime, xNormal, false));
	EXPECT_LT(fTime, 0.0f);
	EXPECT_GT(fTime, -0.0001f);
}

TEST(Kelvo_Physics_CCD, DoesOBBIntersectTriGivesTheSmallestOverlapTowardsTheBox)
{
	f32 fPenetration = -1.0f;
	V_PhysicsCCD xNormal;
	ASSERT_TRUE(Kelvo_Physics_CCD::DoesOBBIntersectTri(Cube(V_PhysicsCCD(0, -0.4f, 0)), kxFloor, fPenetration, xNormal));
	EXPECT_NEAR(fPenetration, 0.1f, 1e-6f);
	EXPECT_TRUE(Test_Near(xNormal, kxTestUp));
	// Sunk past its middle: the axis keeps pointing towards the box, the overlap is the far side's.
	ASSERT_TRUE(Kelvo_Physics_CCD::DoesOBBIntersectTri(Cube(V_PhysicsCCD(0, 0.3f, 0)), kxFloor, fPenetration, xNormal));
	EXPECT_NEAR(fPenetration, 0.2f, 1e-6f);
	EXPECT_TRUE(Test_Near(xNormal, V_PhysicsCCD(0, 1, 0)));
	EXPECT_FALSE(Kelvo_Physics_CCD::DoesOBBIntersectTri(Cube(V_PhysicsCCD(0, -0.6f, 0)), kxFloor, fPenetration, xNormal));
	EXPECT_FALSE(Kelvo_Physics_CCD::DoesOBBIntersectTri(Cube(V_PhysicsCCD(20, 0, 0)), kxFloor, fPenetration, xNormal));
}

struct SphereCase
{
	const char* m_szName;
	V_PhysicsCCD m_xCentre;
	bool m_bHit;
	f32 m_fPenetration;
	V_PhysicsCCD m_xNormal;
};

TEST(Kelvo_Physics_CCD, DoesOBBIntersectSpherePushesTheBoxAwayFromTheSphere)
{
	const SphereCase axCases[] = {
		{"outside by less than r", V_PhysicsCCD(0, 0, 1.5f), true, 0.5f, V_PhysicsCCD(0, 0, -1)},
		{"outside past a corner", V_PhysicsCCD(1.5f, 1.5f, 0), true, 1.0f - 0.70710678f, V_PhysicsCCD(-0.70710678f, -0.70710678f, 0)},
		{"out of reach", V_PhysicsCCD(0, 0, 2.5f), false, 0.0f, V_PhysicsCCD()},
		{"inside, nearest the +Z face", V_PhysicsCCD(0, 0.2f, 0.5f), true, 1.5f, V_PhysicsCCD(0, 0, -1)},
		{"inside, nearest the -X face", V_PhysicsCCD(-0.9f, 0, 0), true, 1.1f, V_PhysicsCCD(1, 0, 0)},
		// Exactly at the middle: ties go to Z, and the centre is on no side of it. Pushing nothing
		// would leave the pair overlapping, so the box goes along +Z.
		{"at the cube's centre", V_PhysicsCCD(0, 0, 0), true, 2.0f, V_PhysicsCCD(0, 0, 1)},
	};
	for (const SphereCase& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		f32 fPenetration = -9.0f;
		V_PhysicsCCD xNormal(9, 9, 9);
		ASSERT_EQ(Kelvo_Physics_CCD::DoesOBBIntersectSphere(Cube(V_PhysicsCCD(0, 0, 0), 1.0f), c.m_xCentre, 1.0f, fPenetration,
															xNormal),
				  c.m_bHit);
		if (!c.m_bHit)
			continue;
		EXPECT_NEAR(fPenetration, c.m_fPenetration, 1e-5f);
		EXPECT_TRUE(Test_Near(xNormal, c.m_xNormal, 1e-5f));
	}
	// The normal is turned into world space with the box.
	f32 fPenetration;
	V_PhysicsCCD xNormal;
	ASSERT_TRUE(Kelvo_Physics_CCD::DoesOBBIntersectSphere(Cube(V_PhysicsCCD(0, 0, 0), 1.0f, Test_TurnAboutZ(1.5707963f)), V_PhysicsCCD(0, 0, 1.5f),
														  1.0f, fPenetration, xNormal));
	EXPECT_TRUE(Test_Near(xNormal, V_PhysicsCCD(0, 0, -1), 1e-5f));
}
} // namespace
