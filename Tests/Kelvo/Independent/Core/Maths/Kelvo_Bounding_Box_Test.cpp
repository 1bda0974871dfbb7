// Axis-aligned boxes: growing from the empty box, containment and overlap with every face included,
// distances and push-out vectors, and the box that encloses a turned box.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
// X from 0 to 2, Y from -1 to 1, Z from 3 to 6.
const Kelvo_Bounding_Box kxBox(0, 2, -1, 1, 3, 6);

TEST(Kelvo_Bounding_Box, ResetThenSetGrowsFromTheFirstPoint)
{
	Kelvo_Bounding_Box xBox;
	xBox.Reset();
	EXPECT_FALSE(xBox.Contains(Kelvo_Vector_3(0, 0, 0)));
	EXPECT_FALSE(xBox.Overlaps(kxBox));

	xBox.Set(Kelvo_Vector_3(1, -2, 3));
	EXPECT_TRUE(Test_Near(xBox, Kelvo_Bounding_Box(1, 1, -2, -2, 3, 3), 0.0f));
	EXPECT_TRUE(xBox.Contains(Kelvo_Vector_3(1, -2, 3)));
	EXPECT_EQ(xBox.CalculateRadius(), 0.0f);

	xBox.Set(Kelvo_Vector_3(-4, 0, 3.5f));
	xBox.Set(Kelvo_Vector_3(2, -1, -1));
	EXPECT_TRUE(Test_Near(xBox, Kelvo_Bounding_Box(-4, 2, -2, 0, -1, 3.5f), 0.0f));

	xBox.Grow(0.5f);
	EXPECT_TRUE(Test_Near(xBox, Kelvo_Bounding_Box(-4.5f, 2.5f, -2.5f, 0.5f, -1.5f, 4), 0.0f));
	xBox.Zero();
	EXPECT_TRUE(Test_Near(xBox, Kelvo_Bounding_Box(0, 0, 0, 0, 0, 0), 0.0f));
}

TEST(Kelvo_Bounding_Box, ContainsIncludesEveryFaceEdgeAndCorner)
{
	struct Case
	{
		Kelvo_Vector_3 p;
		bool bInside;
	} axCases[] = {
		{{1, 0, 4}, true},	   {{0, 0, 4}, true},	  {{2, 0, 4}, true},	 {{1, -1, 4}, true},
		{{1, 1, 4}, true},	   {{1, 0, 3}, true},	  {{1, 0, 6}, true},	 {{2, 1, 6}, true}, // corner
		{{0, -1, 4.5f}, true}, // edge
		{{std::nextafter(0.0f, -1.0f), 0, 4}, false},  {{std::nextafter(2.0f, 3.0f), 0, 4}, false},
		{{1, std::nextafter(1.0f, 2.0f), 4}, false},   {{1, 0, std::nextafter(3.0f, 0.0f)}, false},
		{{1, 0, std::nextafter(6.0f, 7.0f)}, false},
	};
	for (const Case& x : axCases)
		EXPECT_EQ(kxBox.Contains(x.p), x.bInside) << x.p.x << ", " << x.p.y << ", " << x.p.z;
}

TEST(Kelvo_Bounding_Box, TouchingBoxesOverlapAndAreAtDistanceZero)
{
	struct Case
	{
		Kelvo_Bounding_Box xOther;
		bool bOverlaps, bEncloses;
		float fSquaredDistance;
	} axCases[] = {
		{{0.5f, 1.5f, -0.5f, 0.5f, 4, 5}, true, true, 0},	// inside
		{{0, 2, -1, 1, 3, 6}, true, true, 0},				// the same box
		{{1, 5, 0, 3, 5, 9}, true, false, 0},				// crossing
		{{2, 3, -1, 1, 3, 6}, true, false, 0},				// touching the face X = 2
		{{-3, 0, 1, 2, 4, 5}, true, false, 0},				// touching only along the edge X = 0, Y = 1
		{{2, 3, 1, 2, 6, 7}, true, false, 0},				// touching only at a corner
		{{3, 4, -1, 1, 3, 6}, false, false, 1},				// a gap of 1 along X
		{{-1, 1, 3, 4, 0, 1}, false, false, 4 + 4},			// gaps of 2 along Y and Z
		{{5, 6, -5, -3, 8, 9}, false, false, 9 + 4 + 4},	// gaps of 3, 2 and 2
	};
	for (const Case& x : axCases)
	{
		EXPECT_EQ(kxBox.Overlaps(x.xOther), x.bOverlaps);
		EXPECT_EQ(x.xOther.Overlaps(kxBox), x.bOverlaps);
		EXPECT_EQ(kxBox.Encloses(x.xOther), x.bEncloses);
		EXPECT_FLOAT_EQ(kxBox.GetSqdMinDistFromBB(x.xOther), x.fSquaredDistance);
		EXPECT_FLOAT_EQ(x.xOther.GetSqdMinDistFromBB(kxBox), x.fSquaredDistance);
	}
}

TEST(Kelvo_Bounding_Box, PointsArePushedTheShortestWayIn)
{
	struct Case
	{
		Kelvo_Vector_3 p, xInto;
	} axCases[] = {
		{{1, 0, 4}, {0, 0, 0}},		 {{2, -1, 6}, {0, 0, 0}},	{{-3, 0, 4}, {3, 0, 0}},
		{{1, 4, 4}, {0, -3, 0}},	 {{1, 0, 10}, {0, 0, -4}},	{{5, -3, 0}, {-3, 2, 3}}, // nearest corner
		{{-1, 0.5f, 7}, {1, 0, -1}}, // nearest edge
	};
	for (const Case& x : axCases)
	{
		Kelvo_Vector_3 xInto;
		kxBox.CalcMinVectorIntoBox(x.p, xInto);
		EXPECT_TRUE(Test_Near(xInto, x.xInto, 0.0f));
		EXPECT_TRUE(kxBox.Contains(x.p + xInto));
		EXPECT_FLOAT_EQ(kxBox.GetSqdMinDistFromPoint(x.p), x.xInto.MagnitudeSquared());
	}
}

TEST(Kelvo_Bounding_Box, RadiusIsHalfTheDiagonal)
{
	// Sizes 2, 3 and 6: a diagonal of 7.
	EXPECT_FLOAT_EQ(Kelvo_Bounding_Box(-1, 1, 0, 3, 10, 16).CalculateRadius(), 3.5f);
	EXPECT_FLOAT_EQ(kxBox.CalculateRadius(), 0.5f * std::sqrt(4.0f + 4.0f + 9.0f));
}

TEST(Kelvo_Bounding_Box, FromOBBEnclosesTheTurnedBox)
{
	// Centre (1, 2, 3), sizes (2, 4, 6).
	const Kelvo_Bounding_Box xSource(0, 2, 0, 4, 0, 6);
	Kelvo_Bounding_Box xResult;
	xResult.FromOBB(xSource, Kelvo_Maths::IdentityMatrix3x3, false);
	EXPECT_TRUE(Test_Near(xResult, xSource, 0.0f));

	// A quarter turn about the down axis takes X to -Z and Z to X: the sizes along X and Z swap and
	// the centre turns to (3, 2, -1), or stays with bKeepCentre.
	Kelvo_Matrix_3x3 xQuarter;
	Kelvo_Euler_3(0, 0.5f * 3.14159265f, 0).ToMatrix(xQuarter);
	xResult.FromOBB(xSource, xQuarter, false);
	EXPECT_TRUE(Test_Near(xResult, Kelvo_Bounding_Box(0, 6, 0, 4, -2, 0)));
	xResult.FromOBB(xSource, xQuarter, true);
	EXPECT_TRUE(Test_Near(xResult, Kelvo_Bounding_Box(-2, 4, 0, 4, 2, 4)));

	// The input may be the output.
	Kelvo_Bounding_Box xInPlace = xSource;
	xInPlace.FromOBB(xInPlace, xQuarter, false);
	EXPECT_TRUE(Test_Near(xInPlace, Kelvo_Bounding_Box(0, 6, 0, 4, -2, 0)));
}

TEST(Kelvo_Bounding_Box, FromOBBIsTheBoxOfTheTurnedCorners)
{
	const Kelvo_Bounding_Box xSource(-1, 3, 0.5f, 1, -2, 2);
	const Kelvo_Euler_3 axTurns[] = {{0.3f, 0.8f, -0.2f}, {1.2f, -2.0f, 0.7f}, {0, 0.7854f, 0}, {-0.5f, 3.0f, 1.5f}};
	for (const Kelvo_Euler_3& e : axTurns)
	{
		Kelvo_Matrix_3x3 m;
		e.ToMatrix(m);
		Kelvo_Bounding_Box xResult, xCorners;
		xResult.FromOBB(xSource, m, false);
		xCorners.Reset();
		for (int i = 0; i < 8; i++)
			xCorners.Set(Kelvo_Vector_3(xSource.m_fElement[i & 1], xSource.m_fElement[2 + ((i >> 1) & 1)],
										xSource.m_fElement[4 + ((i >> 2) & 1)]) *
						 m);
		// The enclosing box of the turned corners is exactly the box FromOBB gives.
		EXPECT_TRUE(Test_Near(xResult, xCorners, 2e-5f));
	}
}
} // namespace
