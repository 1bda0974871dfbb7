// Clipping a polygon or an edge to a convex clipper's prism, and projecting vertices and edges onto
// edges and faces.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Physics/Kelvo_Physics_Clipping.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
typedef Kelvo_AVector3 V;

// A square of side 2 in the plane y = fY, centred on the Y axis.
void Square_PhysicsClipping(f32 fY, V* pxOut)
{
	pxOut[0] = V(-1, fY, -1);
	pxOut[1] = V(1, fY, -1);
	pxOut[2] = V(1, fY, 1);
	pxOut[3] = V(-1, fY, 1);
}

bool InsideSquare(const V& p) { return std::fabs(p.m_fX) <= 1.0001f && std::fabs(p.m_fZ) <= 1.0001f; }

TEST(Kelvo_Physics_Clipping, ASquareClippedByAnEqualSquareAboveItKeepsItsFourCorners)
{
	V axClipper[4], axClipped[4], axOut[8];
	Square_PhysicsClipping(0.0f, axClipper);
	Square_PhysicsClipping(-0.1f, axClipped);
	ASSERT_EQ(ClipPolyToPoly(axClipper, 4, axClipped, 4, axOut), 4u);
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_TRUE(InsideSquare(axOut[i]));
		EXPECT_FLOAT_EQ(axOut[i].m_fY, -0.1f) << "points are not moved onto the clipper's plane";
		EXPECT_NEAR(std::fabs(axOut[i].m_fX), 1.0f, 1e-6f);
		EXPECT_NEAR(std::fabs(axOut[i].m_fZ), 1.0f, 1e-6f);
	}
}

TEST(Kelvo_Physics_Clipping, ASquareClippedByAnEqualSquareTurnedByFortyFiveDegreesIsAnOctagon)
{
	const f32 r = std::sqrt(2.0f);
	V axClipper[4], axOut[8];
	Square_PhysicsClipping(0.0f, axClipper);
	const V axTurned[4] = {V(r, -0.5f, 0), V(0, -0.5f, r), V(-r, -0.5f, 0), V(0, -0.5f, -r)};
	ASSERT_EQ(ClipPolyToPoly(axClipper, 4, axTurned, 4, axOut), 8u);
	for (int i = 0; i < 8; ++i)
	{
		EXPECT_TRUE(InsideSquare(axOut[i]));
		// Every corner of the octagon lies on a side of one square or the other.
		const f32 fOnAxisSide = Kelvo_Maths::Max(std::fabs(axOut[i].m_fX), std::fabs(axOut[i].m_fZ));
		const f32 fOnTurnedSide = (std::fabs(axOut[i].m_fX) + std::fabs(axOut[i].m_fZ)) / r;
		EXPECT_NEAR(Kelvo_Maths::Max(fOnAxisSide, fOnTurnedSide), 1.0f, 1e-5f);
	}
}

TEST(Kelvo_Physics_Clipping, ClippingRefusesUnusableClippers)
{
	V axSquare[4], axOut[8];
	Square_PhysicsClipping(0.0f, axSquare);
	const V axLine[3] = {V(0, 0, 0), V(1, 0, 0), V(2, 0, 0)};
	EXPECT_EQ(ClipPolyToPoly(axSquare, 2, axSquare, 4, axOut), 0u) << "fewer than 3 clipper corners";
	EXPECT_EQ(ClipPolyToPoly(axSquare, 4, axSquare, 2, axOut), 0u) << "fewer than 3 clipped corners";
	EXPECT_EQ(ClipPolyToPoly(axLine, 3, axSquare, 4, axOut), 0u) << "a clipper without area";
	// An edge is not refused by a clipper without area: it comes back whole.
	const V axEdge[2] = {V(5, 0, 5), V(6, 0, 6)};
	ASSERT_EQ(ClipEdgeToPoly(axLine, 3, axEdge, axOut), 2u);
	EXPECT_EQ(axOut[0], axEdge[0]);
	EXPECT_EQ(axOut[1], axEdge[1]);
}

// A triangle clipper: its side planes face its own centre, whatever its winding.
const V kaxTriangle[3] = {V(0, 0, 0), V(4, 0, 0), V(0, 0, 4)};

TEST(Kelvo_Physics_Clipping, AnEdgeAcrossATrianglesPrismIsCutWhereItCrossesKeepingItsDirection)
{
	const V axEdge[2] = {V(-1, -1, 1), V(5, -1, 1)};
	V axOut[2];
	ASSERT_EQ(ClipEdgeToPoly(kaxTriangle, 3, axEdge, axOut), 2u);
	EXPECT_TRUE(Test_Near(axOut[0], V(0, -1, 1)));
	EXPECT_TRUE(Test_Near(axOut[1], V(3, -1, 1)));
	const V axReversed[3] = {kaxTriangle[2], kaxTriangle[1], kaxTriangle[0]};
	ASSERT_EQ(ClipEdgeToPoly(axReversed, 3, axEdge, axOut), 2u);
	EXPECT_TRUE(Test_Near(axOut[1], V(3, -1, 1)));
	const V axOutside[2] = {V(1, 0, -1), V(2, 0, -1)};
	EXPECT_EQ(ClipEdgeToPoly(kaxTriangle, 3, axOutside, axOut), 0u);
}

TEST(Kelvo_Physics_Clipping, ClipPolyToPlaneKeepsTheInsideAndAddsTheCrossings)
{
	V axSquare[4], axOut[9];
	Square_PhysicsClipping(0.0f, axSquare);
	// Keep x <= 0.5: the plane m = (-1, 0, 0), k = 0.5.
	ASSERT_EQ(ClipPolyToPlane(axSquare, 4, axOut, V(-1, 0, 0), 0.5f), 4u);
	for (int i = 0; i < 4; ++i)
		EXPECT_LE(axOut[i].m_fX, 0.5f);
	EXPECT_EQ(ClipPolyToPlane(axSquare, 4, axOut, V(-1, 0, 0), -2.0f), 0u);
	// A plane through one corner only: a triangle remains, the corner and the two crossings.
	ASSERT_EQ(ClipPolyToPlane(axSquare, 4, axOut, V(0.7071068f, 0, 0.7071068f), -0.7071068f), 3u);
}

TEST(Kelvo_Physics_Clipping, ProjectionsOntoEdgesAndFaces)
{
	const V axEdge[2] = {V(0, 0, 0), V(1, 0, 0)};
	V xOut, xOutB;
	ProjectVertexOntoEdge(V(3, 1, 0), axEdge, xOut);
	EXPECT_EQ(xOut, V(1, 0, 0)) << "a vertex beyond the end projects onto that end";
	ProjectVertexOntoEdge(V(0.25f, 1, 0), axEdge, xOut);
	EXPECT_TRUE(Test_Near(xOut, V(0.25f, 0, 0)));
	const V axPoint[2] = {V(2, 2, 2), V(2, 2, 2)};
	ProjectVertexOntoEdge(V(0, 0, 0), axPoint, xOut);
	EXPECT_EQ(xOut, V(2, 2, 2)) << "a zero-length edge gives its first end";

	// Two crossing edges at right angles, one above the other: the feet of their common perpendicular.
	const V axA[2] = {V(-1, 0, 0), V(1, 0, 0)}, axB[2] = {V(0, -1, -1), V(0, -1, 1)};
	ProjectEdgeOntoEdge(axA, axB, xOut, xOutB);
	EXPECT_TRUE(Test_Near(xOut, V(0, 0, 0)));
	EXPECT_TRUE(Test_Near(xOutB, V(0, -1, 0)));

	V axSquare[4];
	Square_PhysicsClipping(0.0f, axSquare);
	ProjectVertexOntoFace(V(5, -3, 5), axSquare, xOut);
	EXPECT_TRUE(Test_Near(xOut, V(5, 0, 5))) << "the foot is not limited to the face's outline";
}

// Exactly parallel edges have no single common perpendicular; a point of their overlap serves, and
// nothing may turn into NaN.
TEST(Kelvo_Physics_Clipping, ParallelEdgesProjectOntoThePartTheyShare)
{
	const V axA[2] = {V(0, 0, 0), V(2, 0, 0)};
	struct
	{
		V m_xB0, m_xB1, m_xOnA;
	} axCases[] = {
		{V(1, 1, 0), V(3, 1, 0), V(1.5f, 0, 0)},   // overlapping from x = 1 to 2
		{V(3, 1, 0), V(1, 1, 0), V(1.5f, 0, 0)},   // the same, B reversed
		{V(5, 1, 0), V(6, 1, 0), V(2, 0, 0)},	   // no overlap: A's nearer end
		{V(-1, 1, 0), V(3, 1, 0), V(1, 0, 0)},	   // B covers A
		{V(0.5f, 1, 0), V(0.5f, 1, 0), V(0.5f, 0, 0)}, // B has no length
	};
	for (const auto& c : axCases)
	{
		const V axB[2] = {c.m_xB0, c.m_xB1};
		V xOnA, xOnB;
		ProjectEdgeOntoEdge(axA, axB, xOnA, xOnB);
		EXPECT_TRUE(Test_Near(xOnA, c.m_xOnA));
		EXPECT_TRUE(std::isfinite(xOnB.m_fX) && std::isfinite(xOnB.m_fY) && std::isfinite(xOnB.m_fZ));
		EXPECT_NEAR(xOnB.m_fY, 1.0f, 1e-6f);
	}
}
} // namespace
