// Collision boxes: flat-axis widening and radius, the surface as triangles, and rays against the
// turned box and the sphere.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Poly.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
Kelvo_LOS_OutputData Fresh(f32 fRange)
{
	Kelvo_LOS_OutputData x;
	x.Reset(fRange);
	return x;
}

Kelvo_LOS_InputData Ray(const Kelvo_Vector_3& o, const Kelvo_Vector_3& d, u32 uIgnore = 8)
{
	Kelvo_LOS_InputData x;
	x.Initialise(o, d, 999, 100.0f, false, uIgnore);
	return x;
}

// A quarter turn about Y: body +X points along world -Z, body +Z along world +X.
const Kelvo_Matrix_3x3 kxQuarter(0, 0, 1, 0, 1, 0, -1, 0, 0);

TEST(Kelvo_Collision_Box, FlatAxesWidenAndTheRadiusFollows)
{
	const Kelvo_Collision_Box xBox(0, 1, 2, 2, 0, 1);
	EXPECT_FLOAT_EQ(xBox.m_xBoundingBox.MaxY, 2.001f);
	EXPECT_FLOAT_EQ(xBox.m_fBoundingRadius, 0.5f * Kelvo_Vector_3(1, 0.001f, 1).Magnitude());
	EXPECT_EQ(xBox.m_sOverallMaterial, -1);
	EXPECT_EQ(xBox.GetMesh(), nullptr);
}

TEST(Kelvo_Collision_Box, SurfaceTrianglesInTableOrderWithOutwardNormals)
{
	const Kelvo_Collision_Box xBox(0, 1, 0, 2, 0, 3);
	Kelvo_Collision_Poly axPolys[12];
	Kelvo_Collision_Poly* pxCursor = axPolys;
	EXPECT_EQ(xBox.FillPolyArray(5, &pxCursor, Kelvo_Vector_3(10, 0, 0), nullptr), 5);
	EXPECT_EQ(pxCursor, axPolys + 5);
	const Kelvo_Vector_3 axNormals[5] = {{0, -1, 0}, {0, -1, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, -1}};
	for (int i = 0; i < 5; i++)
		EXPECT_TRUE(Test_Near(axPolys[i].Normal, axNormals[i], 0.0f)) << i;
	EXPECT_TRUE(Test_Near(axPolys[0].Vertex[1], Kelvo_Vector_3(11, 0, 0), 0.0f)) << "corner 4, moved";
	pxCursor = axPolys;
	EXPECT_EQ(xBox.FillPolyArray(20, &pxCursor, Kelvo_Vector_3(0, 0, 0), &kxQuarter), 12);
	EXPECT_TRUE(Test_Near(axPolys[2].Normal, Kelvo_Vector_3(0, 0, -1), 1e-6f)) << "+X face turned";
	EXPECT_TRUE(Test_Near(axPolys[11].Normal, Kelvo_Vector_3(1, 0, 0), 1e-6f)) << "+Z face turned";
	Kelvo_Collision_Poly* pxNull = nullptr;
	EXPECT_EQ(xBox.FillPolyArray(12, &pxNull, Kelvo_Vector_3(0, 0, 0), nullptr), 0);
	EXPECT_EQ(xBox.FillPolyArray(0, &pxCursor, Kelvo_Vector_3(0, 0, 0), nullptr), 0);
}

TEST(Kelvo_Collision_Box, RaysAgainstTheTurnedBoxAndTheSphere)
{
	Kelvo_Collision_Box xBox(-1, 1, -1, 1, -2, 2);
	xBox.m_usOverallFlags = 0x20;
	xBox.m_sOverallMaterial = 1003;
	const Kelvo_Vector_3 P(10, 0, 0);
	// From -X in the world: the turned box is 4 long along world X, so it is entered 2 before P.
	Kelvo_LOS_OutputData xOut = Fresh(100.0f);
	ASSERT_TRUE(xBox.LOSTest(P, kxQuarter, Ray(Kelvo_Vector_3(0, 0, 0), Kelvo_Vector_3(1, 0, 0)), xOut));
	EXPECT_FLOAT_EQ(xOut.m_fDistanceToIntersection, 8.0f);
	EXPECT_TRUE(Test_Near(xOut.m_xNormal, Kelvo_Vector_3(-1, 0, 0), 1e-6f));
	EXPECT_EQ(xOut.m_usPolyFlags, 0x20);
	EXPECT_EQ(xOut.m_sMaterialID, 1003);
	EXPECT_FALSE(xOut.m_bStartedInside);
	// Farther than the current distance: unchanged.
	Kelvo_LOS_OutputData xNear = Fresh(7.0f);
	EXPECT_FALSE(xBox.LOSTest(P, kxQuarter, Ray(Kelvo_Vector_3(0, 0, 0), Kelvo_Vector_3(1, 0, 0)), xNear));
	EXPECT_EQ(xNear.m_fDistanceToIntersection, 7.0f);
	// From inside: distance 0, started inside, the normal against the ray, turned into the world.
	xOut = Fresh(100.0f);
	ASSERT_TRUE(xBox.LOSTest(P, kxQuarter, Ray(P, Kelvo_Vector_3(0, 0, 1)), xOut));
	EXPECT_EQ(xOut.m_fDistanceToIntersection, 0.0f);
	EXPECT_TRUE(xOut.m_bStartedInside);
	EXPECT_TRUE(Test_Near(xOut.m_xNormal, Kelvo_Vector_3(0, 0, -1), 1e-6f));
	// The sphere: radius sqrt(6) about P, unturned.
	xOut = Fresh(100.0f);
	ASSERT_TRUE(xBox.LOSTestSphere(P, Ray(Kelvo_Vector_3(0, 0, 0), Kelvo_Vector_3(1, 0, 0)), xOut));
	EXPECT_NEAR(xOut.m_fDistanceToIntersection, 10.0f - std::sqrt(6.0f), 1e-5f);
	EXPECT_TRUE(Test_Near(xOut.m_xNormal, Kelvo_Vector_3(-1, 0, 0), 1e-6f));
	// Flags shared with the ignore flags: never hit by either test.
	xOut = Fresh(100.0f);
	EXPECT_FALSE(xBox.LOSTest(P, kxQuarter, Ray(Kelvo_Vector_3(0, 0, 0), Kelvo_Vector_3(1, 0, 0), 0x30), xOut));
	EXPECT_FALSE(xBox.LOSTestSphere(P, Ray(Kelvo_Vector_3(0, 0, 0), Kelvo_Vector_3(1, 0, 0), 0x30), xOut));
	EXPECT_EQ(xOut.m_fDistanceToIntersection, 100.0f);
}
} // namespace
