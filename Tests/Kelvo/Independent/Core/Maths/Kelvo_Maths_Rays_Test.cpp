// The ray primitives of the line-of-sight tests: sphere, triangle (both vector forms) and box, over
// their worked cases; and the query record's three Initialise forms.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
// Casts rays whose answers can be worked out by hand, then runs one whole line-of-sight query. The
// sphere and box tests return whether they hit and write their details through pointers that may
// be null, while the triangle test returns the distance itself, or kfRayMiss. The query at the end
// goes through static data of Kelvo_LOS, so it compares the state before and after the call.
const Kelvo_Vector_3 kxX(1, 0, 0);

TEST(Kelvo_Maths_Rays, SphereEntryExitAndMisses)
{
	// The sphere covers x from 4 to 6 on the axis: a ray from 0 enters after 4, and one from 5.5
	// leaves after 0.5.
	const Kelvo_Vector_3 c(5, 0, 0);
	f32 d = -1;
	EXPECT_TRUE(Kelvo_Maths::RayIntersectsSphere(Kelvo_Vector_3(0, 0, 0), kxX, c, 1, &d, false));
	EXPECT_FLOAT_EQ(d, 4.0f);
	EXPECT_TRUE(Kelvo_Maths::RayIntersectsSphere(Kelvo_Vector_3(5.5f, 0, 0), kxX, c, 1, &d, false));
	EXPECT_EQ(d, 0.0f) << "inside a solid sphere";
	EXPECT_TRUE(Kelvo_Maths::RayIntersectsSphere(Kelvo_Vector_3(5.5f, 0, 0), kxX, c, 1, &d, true));
	EXPECT_FLOAT_EQ(d, 0.5f) << "inside a hollow sphere: the exit";
	EXPECT_FALSE(Kelvo_Maths::RayIntersectsSphere(Kelvo_Vector_3(7, 0, 0), kxX, c, 1, &d, false)) << "behind";
	EXPECT_FALSE(Kelvo_Maths::RayIntersectsSphere(Kelvo_Vector_3(0, 1.5f, 0), kxX, c, 1, &d, false)) << "passing by";
	// The ray passes at a distance of exactly 1, the radius, which still counts as a hit; the
	// distance pointer may be null.
	EXPECT_TRUE(Kelvo_Maths::RayIntersectsSphere(Kelvo_Vector_3(0, 1, 0), kxX, c, 1, nullptr, false)) << "grazing";
}

// The triangle test works on the whole line, not only ahead of the origin: from x = 3 towards +X
// the plane x = 2 gives 2 - 3 = -1. A caller that wants only hits in front has to check the sign.
// The ray beside the triangle misses because 0.75 + 0.75 is more than 1, beyond the slanted edge.
TEST(Kelvo_Maths_Rays, TriangleHitsEdgesFacingAndParallelRays)
{
	// The triangle in the plane x = 2; (T1 - T0) x (T2 - T0) points along -X.
	const Kelvo_Vector_3 T0(2, 0, 0), T1(2, 0, 1), T2(2, 1, 0);
	bool bFacing = false;
	struct Case
	{
		const char* szWhat;
		Kelvo_Vector_3 o, d;
		f32 fWanted;
		bool bFacing;
	} axCases[] = {
		{"through the middle from -X", {0, 0.25f, 0.25f}, {1, 0, 0}, 2.0f, true},
		{"exactly at a corner", {0, 1, 0}, {1, 0, 0}, 2.0f, true},
		{"from behind", {5, 0.25f, 0.25f}, {-1, 0, 0}, 3.0f, false},
		{"behind the origin: negative", {3, 0.25f, 0.25f}, {1, 0, 0}, -1.0f, true},
		{"in the plane", {2, -1, 0.1f}, {0, 1, 0}, Kelvo_Maths::kfRayMiss, false},
		{"beside it", {0, 0.75f, 0.75f}, {1, 0, 0}, Kelvo_Maths::kfRayMiss, false},
	};
	for (const Case& c : axCases)
	{
		// Starts the flag at the opposite of the wanted value, so a hit that failed to write it
		// would be noticed.
		bFacing = !c.bFacing;
		const f32 t = Kelvo_Maths::RayIntersectsTri(c.o, c.d, T0, T1, T2, bFacing);
		EXPECT_FLOAT_EQ(t, c.fWanted) << c.szWhat;
		// The facing is compared only for a hit; the value in a miss row has no meaning.
		if (t != Kelvo_Maths::kfRayMiss)
		{
			EXPECT_EQ(bFacing, c.bFacing) << c.szWhat;
		}
	}
}

TEST(Kelvo_Maths_Rays, BothTriangleFormsGiveIdenticalResults)
{
	// Fixed seeds give the same sequence on every run, so a failure can be repeated.
	Kelvo_RandomGenerator xRandom(5, 6);
	auto fnRandom = [&] {
		return Kelvo_Vector_3(xRandom.NextInRange(-3, 3), xRandom.NextInRange(-3, 3), xRandom.NextInRange(-3, 3));
	};
	for (int i = 0; i < 500; i++)
	{
		const Kelvo_Vector_3 o = fnRandom(), d = fnRandom(), a = fnRandom(), b = fnRandom(), c = fnRandom();
		bool bFacing1 = false, bFacing2 = false;
		const f32 t1 = Kelvo_Maths::RayIntersectsTri(o, d, a, b, c, bFacing1);
		const f32 t2 = Kelvo_Maths::RayIntersectsTri(Kelvo_AVector3(o), Kelvo_AVector3(d), Kelvo_AVector3(a),
													 Kelvo_AVector3(b), Kelvo_AVector3(c), bFacing2);
		// The comparison is exact, so both forms must round alike; a change to the arithmetic of
		// one has to be made in the other. Misses are compared too, as kfRayMiss on both sides.
		EXPECT_EQ(t1, t2);
		EXPECT_EQ(bFacing1, bFacing2);
	}
}

TEST(Kelvo_Maths_Rays, BoxFromInsideOutsideAndAlongAFace)
{
	const Kelvo_Bounding_Box b(0, 1, 0, 1, 0, 1);
	f32 t = -1;
	bool bInside = false;
	Kelvo_Vector_3 p, n;
	// From inside, the distance is 0 and no face is crossed, so the normal is the ray's direction
	// reversed.
	ASSERT_TRUE(Kelvo_Maths::RayIntersectsBoundingBox(Kelvo_Vector_3(0.5f, 0.5f, 0.5f), Kelvo_Vector_3(0, 0.6f, 0.8f), b,
													  &t, &p, &bInside, &n));
	EXPECT_EQ(t, 0.0f);
	EXPECT_TRUE(bInside);
	EXPECT_TRUE(Test_Near(n, Kelvo_Vector_3(0, -0.6f, -0.8f), 0.0f));
	// From x = -2 the face x = 0 is reached after 2, and the normal points back out along -X.
	ASSERT_TRUE(Kelvo_Maths::RayIntersectsBoundingBox(Kelvo_Vector_3(-2, 0.5f, 0.5f), kxX, b, &t, &p, &bInside, &n));
	EXPECT_EQ(t, 2.0f);
	EXPECT_FALSE(bInside);
	EXPECT_TRUE(Test_Near(p, Kelvo_Vector_3(0, 0.5f, 0.5f), 0.0f));
	EXPECT_TRUE(Test_Near(n, Kelvo_Vector_3(-1, 0, 0), 0.0f));
	ASSERT_TRUE(Kelvo_Maths::RayIntersectsBoundingBox(Kelvo_Vector_3(0.5f, 3, 0.5f), Kelvo_Vector_3(0, -1, 0), b, &t,
													  nullptr, nullptr, &n));
	EXPECT_TRUE(Test_Near(n, Kelvo_Vector_3(0, 1, 0), 0.0f));
	EXPECT_FALSE(Kelvo_Maths::RayIntersectsBoundingBox(Kelvo_Vector_3(-2, 2, 0.5f), kxX, b, &t, nullptr, nullptr, nullptr))
		<< "a zero component on an axis whose slab it starts outside of";
	// A ray that runs exactly in the face y = 1 counts as inside that slab.
	EXPECT_TRUE(Kelvo_Maths::RayIntersectsBoundingBox(Kelvo_Vector_3(-2, 1, 0.5f), kxX, b, nullptr, nullptr, nullptr,
													  nullptr))
		<< "along the top face";
	EXPECT_FALSE(Kelvo_Maths::RayIntersectsBoundingBox(Kelvo_Vector_3(-2, 0.5f, 0.5f), Kelvo_Vector_3(-1, 0, 0), b, &t,
													   nullptr, nullptr, nullptr));
}

TEST(Kelvo_LOS, InitialiseFormsAndATestOfAnEmptyWorld)
{
	Kelvo_LOS_InputData x;
	// Set before Initialise to show that it leaves the bone scale alone.
	x.m_xBoneScale.Set(2, 3, 4);
	x.Initialise(Kelvo_Vector_3(1, 2, 3), kxX, 999, 50.0f);
	EXPECT_EQ(x.m_uFlags, 0u);
	EXPECT_EQ(x.m_uPolyFlagsToIgnore, 8u);
	EXPECT_EQ(x.m_uPolyFlagsToTestFor, 0xFFFFFFFFu);
	EXPECT_TRUE(Test_Near(x.m_xBoneScale, Kelvo_Vector_3(2, 3, 4), 0.0f));
	x.Initialise(Kelvo_Vector_3(1, 2, 3), kxX, 7, 50.0f, true);
	EXPECT_EQ(x.m_uFlags, Kelvo_LOS_InputData::kuBoundingBoxOnly);
	EXPECT_EQ(x.m_uPolyFlagsToIgnore, 8u);
	// The sixth argument replaces the default 8 in the flags to ignore; the fifth sets the
	// box-only flag.
	x.Initialise(Kelvo_Vector_3(1, 2, 3), kxX, 7, 50.0f, false, 0x30);
	EXPECT_EQ(x.m_uFlags, 0u);
	EXPECT_EQ(x.m_uPolyFlagsToIgnore, 0x30u);
	EXPECT_EQ(x.m_uEntityToIgnore, 7u);
	EXPECT_EQ(x.m_fInitialMaximumRange, 50.0f);

	const u32 uCount = Kelvo_LOS::s_uLOSTestCount;
	// Plants a stale hit, so the check below proves that a new test clears the old result.
	Kelvo_LOS::s_xData.m_bHitEnvironment = true;
	const Kelvo_LOS_OutputData* pxOut = Kelvo_LOS::TestAgainstEverything(&x);
	// The result is the shared static record, so a caller must read it before the next test
	// overwrites it.
	EXPECT_EQ(pxOut, &Kelvo_LOS::s_xData);
	EXPECT_EQ(Kelvo_LOS::s_uLOSTestCount, uCount + 1);
	EXPECT_EQ(pxOut->m_fDistanceToIntersection, 50.0f) << "a miss keeps the range";
	EXPECT_FALSE(pxOut->m_bHitEnvironment);
	EXPECT_EQ(pxOut->m_uHitEntity, 0u);
	EXPECT_EQ(pxOut->m_sMaterialID, -1);
	EXPECT_EQ(Kelvo_LOS::s_uPolyFlagsToIgnore, 0x30u);
}
} // namespace
