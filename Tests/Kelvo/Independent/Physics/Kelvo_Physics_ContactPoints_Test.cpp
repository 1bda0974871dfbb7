// Support features of boxes and triangles, the contact points built from them, and the sphere
// against a triangle with the closest point under it.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Physics/Kelvo_OBB.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_CCD.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Tri.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_Physics.h"

namespace
{
typedef Kelvo_AVector3 V;

Kelvo_OBB Box(const V& xCentre, const Kelvo_AMatrix3x3& M = Kelvo_Maths::IdentityAMatrix3x3)
{
	return Kelvo_OBB(V(1, 2, 3), xCentre, M);
}

TEST(Kelvo_OBB, TheSupportFeatureIsAFaceAnEdgeOrACornerAgainstTheDirection)
{
	V axPoints[4];
	// Along -Y (up) the lowest face, y = +2, on the X and Z axes in that order.
	ASSERT_EQ(Box(V(0, 0, 0)).GetSupportFeature(axPoints, kxTestUp), 4u);
	const V axFace[4] = {V(1, 2, 3), V(1, 2, -3), V(-1, 2, -3), V(-1, 2, 3)};
	for (int i = 0; i < 4; ++i)
		EXPECT_TRUE(Test_Near(axPoints[i], axFace[i]));
	// Along +X the face x = -1, on the Y and Z axes.
	ASSERT_EQ(Box(V(0, 0, 0)).GetSupportFeature(axPoints, V(1, 0, 0)), 4u);
	EXPECT_TRUE(Test_Near(axPoints[0], V(-1, 2, 3)));
	EXPECT_TRUE(Test_Near(axPoints[1], V(-1, 2, -3)));
	// Along +Z the face z = -3, from the Y axis first and then the X axis.
	ASSERT_EQ(Box(V(0, 0, 0)).GetSupportFeature(axPoints, V(0, 0, 1)), 4u);
	const V axZFace[4] = {V(1, 2, -3), V(-1, 2, -3), V(-1, -2, -3), V(1, -2, -3)};
	for (int i = 0; i < 4; ++i)
		EXPECT_TRUE(Test_Near(axPoints[i], axZFace[i])) << i;
	// Square to Z only: the edge along Z on the side against the direction.
	const V xDiagonal = V(1, 1, 0) * 0.70710678f;
	ASSERT_EQ(Box(V(0, 0, 0)).GetSupportFeature(axPoints, xDiagonal), 2u);
	EXPECT_TRUE(Test_Near(axPoints[0], V(-1, -2, 3)));
	EXPECT_TRUE(Test_Near(axPoints[1], V(-1, -2, -3)));
	// Along no axis: a corner.
	V xOblique(1, 2, 3);
	xOblique.Normalise();
	ASSERT_EQ(Box(V(5, 5, 5)).GetSupportFeature(axPoints, xOblique), 1u);
	EXPECT_TRUE(Test_Near(axPoints[0], V(4, 3, 2)));
}

// The unit floor triangle at y = 0, front up.
const Kelvo_Physics_Tri kxTri(V(0, 0, 0), V(1, 0, 0), V(0, 0, 1));

TEST(Kelvo_Physics_Tri, TheSupportFeatureIsTheFaceTheFirstSquareEdgeOrTheLowestCorner)
{
	V axPoints[4];
	EXPECT_EQ(kxTri.GetSupportFeature(axPoints, V(0, 1, 0)), 3u);
	EXPECT_EQ(kxTri.GetSupportFeature(axPoints, kxTestUp), 3u) << "either side of the face";
	// Square to V0 V1 only.
	ASSERT_EQ(kxTri.GetSupportFeature(axPoints, V(0, -0.6f, 0.8f)), 2u);
	EXPECT_EQ(axPoints[0], kxTri.m_xV[0]);
	EXPECT_EQ(axPoints[1], kxTri.m_xV[1]);
	// A tiny triangle is square to every edge within 0.0026: (V2, V0) comes first.
	const Kelvo_Physics_Tri xTiny(V(0, 0, 0), V(0.001f, 0, 0), V(0, 0, 0.001f));
	ASSERT_EQ(xTiny.GetSupportFeature(axPoints, V(0.6f, 0, 0.8f)), 2u);
	EXPECT_EQ(axPoints[0], xTiny.m_xV[2]);
	EXPECT_EQ(axPoints[1], xTiny.m_xV[0]);
	// Square to nothing: the corner with the smallest projection.
	ASSERT_EQ(kxTri.GetSupportFeature(axPoints, V(0.6f, 0, 0.8f)), 1u);
	EXPECT_EQ(axPoints[0], kxTri.m_xV[0]);
	ASSERT_EQ(kxTri.GetSupportFeature(axPoints, V(-0.6f, 0, 0.8f)), 1u);
	EXPECT_EQ(axPoints[0], kxTri.m_xV[1]);
}

TEST(Kelvo_Physics_Tri, TransformPlacesTheCornersInTheWorld)
{
	Kelvo_Physics_Tri xTri = kxTri;
	xTri.Transform(Test_TurnAboutZ(1.5707963f), V(10, 0, 0));
	EXPECT_TRUE(Test_Near(xTri.m_xV[1], V(10, 1, 0)));
	EXPECT_TRUE(Test_Near(xTri.m_xV[2], V(10, 0, 1)));
}

TEST(Kelvo_Physics_CCD, ABoxRestingFaceDownOnABoxTouchesAtTheFacesOverlap)
{
	const Kelvo_OBB xB(V(1, 1, 1), V(0, 0, 0), Kelvo_Maths::IdentityAMatrix3x3);
	struct
	{
		f32 m_fShift, m_fMinX;
	} axCases[] = {{0.0f, -1.0f}, {0.5f, -0.5f}};
	for (const auto& c : axCases)
	{
		const Kelvo_OBB xA(V(1, 1, 1), V(c.m_fShift, -2, 0), Kelvo_Maths::IdentityAMatrix3x3);
		V axOnA[8], axOnB[8];
		ASSERT_EQ(Kelvo_Physics_CCD::FindContactPointsFromSupportFeatures(axOnA, axOnB, xA, xB, kxTestUp), 4u);
		for (int i = 0; i < 4; ++i)
		{
			EXPECT_NEAR(axOnB[i].m_fY, -1.0f, 1e-6f);
			EXPECT_TRUE(Test_Near(axOnA[i], axOnB[i])) << "the faces touch: each point is its own partner";
			EXPECT_GE(axOnB[i].m_fX, c.m_fMinX - 1e-6f);
			EXPECT_LE(axOnB[i].m_fX, 1.0f + 1e-6f);
		}
	}
}

TEST(Kelvo_Physics_CCD, BoxCornerOnBoxFaceAndCrossedEdgesGiveOnePair)
{
	const Kelvo_OBB xB(V(1, 1, 1), V(0, 0, 0), Kelvo_Maths::IdentityAMatrix3x3);
	const Kelvo_AMatrix3x3 xTilted = Test_TurnAboutZ(0.4f) * Test_TurnAboutX(0.3f);
	const Kelvo_OBB xA(V(1, 1, 1), V(0, -2.5f, 0), xTilted);
	V axOnA[8], axOnB[8];
	ASSERT_EQ(Kelvo_Physics_CCD::FindContactPointsFromSupportFeatures(axOnA, axOnB, xA, xB, kxTestUp), 1u);
	EXPECT_NEAR(axOnB[0].m_fY, -1.0f, 1e-5f) << "the corner's foot on B's top face";
	EXPECT_NEAR(axOnB[0].m_fX, axOnA[0].m_fX, 1e-5f);

	// Two boxes turned 45 degrees about Z and X, meeting edge on edge crosswise.
	const f32 kfQuarter = 0.78539816f;
	const Kelvo_OBB xLower(V(1, 1, 1), V(0, 0, 0), Test_TurnAboutX(kfQuarter));
	const Kelvo_OBB xUpper(V(1, 1, 1), V(0, -2.9f, 0), Test_TurnAboutZ(kfQuarter));
	ASSERT_EQ(Kelvo_Physics_CCD::FindContactPointsFromSupportFeatures(axOnA, axOnB, xUpper, xLower, kxTestUp), 1u);
	EXPECT_TRUE(Test_Near(axOnA[0], V(0, -2.9f + 1.41421356f, 0), 1e-5f));
	EXPECT_TRUE(Test_Near(axOnB[0], V(0, -1.41421356f, 0), 1e-5f));
}

TEST(Kelvo_Physics_CCD, ABoxCornerPressingIntoATrianglePairsWithItsFootOnThePlane)
{
	const Kelvo_Physics_Tri xFloor(V(-10, 0, -10), V(10, 0, -10), V(-10, 0, 10));
	const Kelvo_OBB xBox(V(0.5f, 0.5f, 0.5f), V(0, -0.7f, 0), Test_TurnAboutZ(0.4f) * Test_TurnAboutX(0.3f));
	V axOnBox[8], axOnTri[8];
	ASSERT_EQ(Kelvo_Physics_CCD::FindContactPoints_OBBTri(axOnBox, axOnTri, xBox, xFloor, kxTestUp), 1u);
	EXPECT_TRUE(Test_Near(axOnTri[0], V(axOnBox[0].m_fX, 0, axOnBox[0].m_fZ), 1e-5f));
	EXPECT_GT(axOnBox[0].m_fY, -0.2f);
}

TEST(Kelvo_Physics_CCD, ABoxEdgeAcrossATriangleIsClippedToTheTrianglesOutline)
{
	// The triangle spans z from -0.5 up at x = 0; the box's lowest edge runs along Z from z = 1 to -1.
	const Kelvo_Physics_Tri xTri(V(-3, 0, -0.5f), V(3, 0, -0.5f), V(0, 0, 3));
	const Kelvo_OBB xBox(V(1, 1, 1), V(0, -1.41f, 0), Test_TurnAboutZ(0.78539816f));
	V axOnBox[8], axOnTri[8];
	ASSERT_EQ(Kelvo_Physics_CCD::FindContactPoints_OBBTri(axOnBox, axOnTri, xBox, xTri, kxTestUp), 2u);
	EXPECT_NEAR(axOnBox[0].m_fZ, 1.0f, 1e-5f);
	EXPECT_NEAR(axOnBox[1].m_fZ, -0.5f, 1e-5f);
	for (int i = 0; i < 2; ++i)
	{
		EXPECT_NEAR(axOnBox[i].m_fX, 0.0f, 1e-5f);
		EXPECT_TRUE(Test_Near(axOnTri[i], V(axOnBox[i].m_fX, 0, axOnBox[i].m_fZ), 1e-5f));
	}
}

TEST(Kelvo_Physics_CCD, ABoxFaceOnATriangleGetsTheTrianglesCornersInsideIt)
{
	const Kelvo_OBB xBox(V(1, 1, 1), V(0, -1, 0), Kelvo_Maths::IdentityAMatrix3x3);
	V axOnBox[8], axOnTri[8];
	const u32 uCount = Kelvo_Physics_CCD::FindContactPoints_OBBTri(axOnBox, axOnTri, xBox, kxTri, kxTestUp);
	ASSERT_EQ(uCount, 3u);
	for (u32 i = 0; i < uCount; ++i)
		EXPECT_TRUE(Test_Near(axOnBox[i], axOnTri[i]));
}

struct SphereTriCase
{
	const char* m_szName;
	V m_xCentre;
	bool m_bHit;
	f32 m_fPenetration;
	V m_xAxis, m_xContact;
};

TEST(Kelvo_Physics_CCD, FindPenetrationSphereVsTriCountsOnlyTheFront)
{
	const SphereTriCase axCases[] = {
		{"above the inside", V(0.25f, -0.5f, 0.25f), true, 0.5f, kxTestUp, V(0.25f, 0, 0.25f)},
		{"exactly r above", V(0.25f, -1, 0.25f), true, 0.0f, kxTestUp, V(0.25f, 0, 0.25f)},
		{"beyond corner V1", V(1.6f, 0, 0), true, 0.4f, V(1, 0, 0), V(1, 0, 0)},
		{"behind within r", V(0.25f, 0.5f, 0.25f), false, 0.0f, V(), V()},
		{"out of reach", V(0.25f, -1.5f, 0.25f), false, 0.0f, V(), V()},
		{"centre on the triangle", V(0.25f, 0, 0.25f), true, 1.0f, V(0, 0, 0), V(0.25f, 0, 0.25f)},
	};
	for (const SphereTriCase& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		f32 fPenetration = -9.0f;
		V xAxis, xContact(9, 9, 9);
		ASSERT_EQ(Kelvo_Physics_CCD::FindPenetration_SphereVsTri(kxTri, c.m_xCentre, 1.0f, fPenetration, xAxis, xContact),
				  c.m_bHit);
		if (!c.m_bHit)
		{
			EXPECT_EQ(fPenetration, -9.0f);
			continue;
		}
		EXPECT_NEAR(fPenetration, c.m_fPenetration, 1e-6f);
		EXPECT_TRUE(Test_Near(xAxis, c.m_xAxis));
		EXPECT_TRUE(Test_Near(xContact, c.m_xContact));
	}
}

TEST(Kelvo_Physics_CCD, FindClosestPointOnTriangleByRegion)
{
	struct
	{
		V m_xP, m_xClosest;
	} axCases[] = {
		{V(-1, 0, -1), V(0, 0, 0)},		  // beyond V0
		{V(2, 0, -0.5f), V(1, 0, 0)},	  // beyond V1: exactly V1
		{V(-0.5f, 0, 3), V(0, 0, 1)},	  // beyond V2
		{V(0.5f, -2, -1), V(0.5f, 0, 0)}, // beside V0 V1
		{V(-1, 0, 0.5f), V(0, 0, 0.5f)},  // beside V0 V2
		{V(1, 3, 1), V(0.5f, 0, 0.5f)},	  // beside V1 V2
		{V(0.2f, -4, 0.3f), V(0.2f, 0, 0.3f)}, // over the inside
	};
	for (const auto& c : axCases)
	{
		V xOut;
		Kelvo_Physics_CCD::FindClosestPointOnTriangle(c.m_xP, kxTri.m_xV[0], kxTri.m_xV[1], kxTri.m_xV[2], xOut);
		EXPECT_TRUE(Test_Near(xOut, c.m_xClosest));
	}
}

// A triangle without area divides by zero in the regions' formulas; its nearest side answers.
TEST(Kelvo_Physics_CCD, FindClosestPointOnTriangleWithoutAreaUsesTheNearestSide)
{
	struct
	{
		V m_xV0, m_xV1, m_xV2, m_xP, m_xClosest;
	} axCases[] = {
		{V(0, 0, 0), V(0, 0, 0), V(2, 0, 0), V(1, 1, 0), V(1, 0, 0)},	 // two corners in one
		{V(0, 0, 0), V(2, 0, 0), V(2, 0, 0), V(1, 1, 0), V(1, 0, 0)},
		{V(0, 0, 0), V(1, 0, 0), V(3, 0, 0), V(2.5f, 1, 0), V(2.5f, 0, 0)}, // corners in a line
		{V(1, 1, 1), V(1, 1, 1), V(1, 1, 1), V(0, 0, 0), V(1, 1, 1)},	 // a point
	};
	for (const auto& c : axCases)
	{
		V xOut;
		Kelvo_Physics_CCD::FindClosestPointOnTriangle(c.m_xP, c.m_xV0, c.m_xV1, c.m_xV2, xOut);
		EXPECT_TRUE(Test_Near(xOut, c.m_xClosest));
	}
	f32 fPenetration;
	V xAxis, xContact;
	const Kelvo_Physics_Tri xFlat(V(0, 0, 0), V(0, 0, 0), V(2, 0, 0));
	ASSERT_TRUE(Kelvo_Physics_CCD::FindPenetration_SphereVsTri(xFlat, V(1, 0.5f, 0), 1.0f, fPenetration, xAxis, xContact))
		<< "a triangle without area has no back to hide behind";
	EXPECT_NEAR(fPenetration, 0.5f, 1e-6f);
}
} // namespace
