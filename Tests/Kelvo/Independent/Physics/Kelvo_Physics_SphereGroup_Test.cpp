// Sphere groups built from boxes, and spheres swept against the faces and edges of a cached world.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Physics/Kelvo_OBB.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_CollisionData.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_EnvironmentCache.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_SphereGroup.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_Physics.h"
#include "Tests/Support/Test_StaticWorld.h"

namespace
{
typedef Kelvo_AVector3 V;
typedef Tool_PhysicsEnvironmentWriter Writer;

struct GroupCase
{
	const char* m_szName;
	V m_xHalfExtents;
	bool m_bStack;
	u32 m_uSpheres;
	f32 m_fRadius;
	V m_xAxis;			   // the long axis in world space
	f32 m_afOffsets[4];	   // each centre's offset along it
};

TEST(Kelvo_Physics_SphereGroup, BoxesGiveOneSphereOrAStackAlongTheirLongestAxis)
{
	const f32 k = 0.7f / 3.0f;
	const GroupCase axCases[] = {
		{"a flat box as one sphere", V(1, 0.5f, 2), false, 1, 2.0f, V(0, 0, 1), {0}},
		{"a flat box as a stack along Z", V(1, 0.5f, 2), true, 3, 1.0f, V(0, 0, 1), {1, 0, -1}},
		{"a tall box: 4 spheres along Y", V(0.3f, 1.0f, 0.3f), true, 4, 0.3f, V(0, 1, 0), {0.7f, k, -k, -0.7f}},
		{"ten times longer than wide: still 4", V(0.1f, 1.0f, 0.1f), true, 4, 0.1f, V(0, 1, 0), {0.9f, 0.3f, -0.3f, -0.9f}},
		{"a cube: Z wins the tie, 2 coincident", V(0.3f, 0.3f, 0.3f), true, 2, 0.3f, V(0, 0, 1), {0, 0}},
		{"X and Y tie longest: Y", V(1, 1, 0.2f), true, 2, 1.0f, V(0, 1, 0), {0, 0}},
		// No width: the ratio H / r is infinite, or 0 / 0 for no size at all; clamped to 4 spheres.
		{"a rod without width", V(0, 1, 0), true, 4, 0.0f, V(0, 1, 0), {1, 1.0f / 3.0f, -1.0f / 3.0f, -1}},
		{"a box of no size", V(0, 0, 0), true, 4, 0.0f, V(0, 0, 1), {0, 0, 0, 0}},
	};
	const V xCentre(5, -2, 1);
	for (const GroupCase& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		const Kelvo_Physics_SphereGroup xGroup(Kelvo_OBB(c.m_xHalfExtents, xCentre, Kelvo_Maths::IdentityAMatrix3x3),
											   c.m_bStack);
		ASSERT_EQ(xGroup.GetNumberOfSpheres(), c.m_uSpheres);
		EXPECT_FLOAT_EQ(xGroup.GetSphereRadius(), c.m_fRadius);
		for (u32 i = 0; i < c.m_uSpheres; ++i)
			EXPECT_TRUE(Test_Near(xGroup.GetSphereCentres()[i], xCentre + c.m_xAxis * c.m_afOffsets[i], 1e-5f));
	}
	// A turned box stacks along its own long axis in the world.
	const Kelvo_AMatrix3x3 xTurned = Test_TurnAboutZ(1.5707963f);
	const Kelvo_Physics_SphereGroup xTurnedGroup(Kelvo_OBB(V(0.3f, 1.0f, 0.3f), xCentre, xTurned), true);
	EXPECT_TRUE(Test_Near(xTurnedGroup.GetSphereCentres()[0], xCentre + V(-0.7f, 0, 0), 1e-5f));
}

// A floor at y = 0 from -10 to 10 and a block standing on it from x = 0 to 2, z = 0 to 2, its top at
// y = -1 with convex rim edges.
class Kelvo_Physics_SphereGroupSweepTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Writer xWorld;
		xWorld.AddFloor(-10, 0, -10, 10, 0);
		xWorld.AddStep(0, 2, 0, 2, -1, 0);
		ASSERT_TRUE(m_xLevel.Load(xWorld));
		m_xCache.Update(Kelvo_Bounding_Box(-20, 20, -20, 20, -20, 20), 0.0f);
	}

	static Kelvo_Physics_SphereGroup Sphere(const V& xCentre, f32 fRadius)
	{
		Kelvo_Physics_SphereGroup xGroup(Kelvo_OBB(V(fRadius, fRadius, fRadius), xCentre, Kelvo_Maths::IdentityAMatrix3x3),
										 false);
		return xGroup;
	}

	Test_StaticWorld m_xLevel;
	Kelvo_Physics_EnvironmentCache m_xCache;
};

TEST_F(Kelvo_Physics_SphereGroupSweepTest, ASphereMovingAtAFaceStopsWhereItsSurfaceReachesThePlaneLessABackOff)
{
	struct
	{
		const char* m_szName;
		f32 m_fStartY, m_fDistance, m_fAllowed;
		bool m_bHit;
	} axCases[] = {
		{"from 3 above", -3.0f, 5.0f, 2.5f - 0.005f, true},
		{"a hit exactly at the distance asked: no back-off", -3.0f, 2.5f, 2.5f, true},
		{"stopping short of the face", -3.0f, 2.0f, 2.0f, false},
		{"starting half a radius into its front", -0.25f, 5.0f, 0.0f, true},
		{"starting below it: faces are one-sided", 2.0f, 5.0f, 5.0f, false},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		V xNormal(9, 9, 9);
		u32 uFace = 1234;
		bool bEdge = true;
		const f32 fAllowed = Sphere(V(-5, c.m_fStartY, 0), 0.5f)
								 .SweptSpheresVsEnvironment(V(0, 1, 0), c.m_fDistance, m_xCache, xNormal, uFace, bEdge);
		EXPECT_NEAR(fAllowed, c.m_fAllowed, 1e-5f);
		EXPECT_FALSE(bEdge);
		if (c.m_bHit)
		{
			EXPECT_TRUE(Test_Near(xNormal, kxTestUp));
			EXPECT_LT(uFace, 2u) << "one of the floor's two triangles";
		}
		else
		{
			EXPECT_EQ(uFace, 1234u);
		}
	}
	// Along the floor, or in an empty cache: the whole distance.
	V xNormal;
	u32 uFace = 1234;
	bool bEdge;
	EXPECT_EQ(Sphere(V(-5, -0.6f, 0), 0.5f).SweptSpheresVsEnvironment(V(0, 0, 1), 3.0f, m_xCache, xNormal, uFace, bEdge),
			  3.0f);
	Kelvo_Physics_EnvironmentCache xEmpty;
	EXPECT_EQ(Sphere(V(-5, -3, 0), 0.5f).SweptSpheresVsEnvironment(V(0, 1, 0), 5.0f, xEmpty, xNormal, uFace, bEdge), 5.0f);
}

// The sphere passes 0.2 above the block's top, level with nothing but its -X rim edge.
const V kxOverTheRim(-1, -1.2f, 1);
const f32 kfTouch = 1.0f - std::sqrt(0.25f - 0.04f);

TEST_F(Kelvo_Physics_SphereGroupSweepTest, ASphereCatchingAConvexEdgeGetsTheNormalFromTheEdgeToItsCentre)
{
	V xNormal;
	u32 uFace = 0;
	bool bEdge = false;
	const f32 fAllowed =
		Sphere(kxOverTheRim, 0.5f).SweptSpheresVsEnvironment(V(1, 0, 0), 2.0f, m_xCache, xNormal, uFace, bEdge);
	EXPECT_NEAR(fAllowed, kfTouch - 0.005f, 1e-4f);
	EXPECT_TRUE(bEdge);
	EXPECT_EQ(uFace, Kelvo_Physics_SphereGroup::kuNoFace);
	EXPECT_TRUE(Test_Near(xNormal, V(-(1.0f - kfTouch) / 0.5f, -0.4f, 0), 1e-4f));
}

TEST_F(Kelvo_Physics_SphereGroupSweepTest, TheSeveralHitSweepRecordsAnEdgeOncePerCachedFaceThatSharesIt)
{
	Kelvo_Physics_CollisionData axData[8];
	u32 uCount = 5;
	const f32 fAllowed = Sphere(kxOverTheRim, 0.5f).SweptSpheresVsEnvironment(V(1, 0, 0), 2.0f, m_xCache, axData, uCount, 8);
	EXPECT_NEAR(fAllowed, kfTouch - 0.005f, 1e-4f);
	// The top's second triangle and the -X side's second triangle hold both ends of the rim edge.
	ASSERT_EQ(uCount, 2u);
	EXPECT_NE(axData[0].m_uPolyID, axData[1].m_uPolyID);
	for (u32 i = 0; i < 2; ++i)
	{
		EXPECT_TRUE(axData[i].m_bIsEdge);
		EXPECT_TRUE(Test_Near(axData[i].m_xNormal, axData[0].m_xNormal));
		EXPECT_EQ(axData[i].m_uPolyFlags, Kelvo_Physics_Environment::GetFaceFlags(axData[i].m_uPolyID));
		EXPECT_EQ(axData[i].m_uPolyID & 1, 1u);
	}
	// Room for one record: the first sharer only.
	uCount = 0;
	Sphere(kxOverTheRim, 0.5f).SweptSpheresVsEnvironment(V(1, 0, 0), 2.0f, m_xCache, axData, uCount, 1);
	EXPECT_EQ(uCount, 1u);

	// A face hit is record 0 alone; nothing hit leaves the records and the count as they were.
	uCount = 7;
	Sphere(V(-5, -3, 0), 0.5f).SweptSpheresVsEnvironment(V(0, 1, 0), 5.0f, m_xCache, axData, uCount, 8);
	EXPECT_EQ(uCount, 1u);
	EXPECT_FALSE(axData[0].m_bIsEdge);
	EXPECT_TRUE(Test_Near(axData[0].m_xNormal, kxTestUp));
	uCount = 7;
	EXPECT_EQ(Sphere(V(-5, -3, 0), 0.5f).SweptSpheresVsEnvironment(V(0, 0, 1), 1.0f, m_xCache, axData, uCount, 8), 1.0f);
	EXPECT_EQ(uCount, 7u);
}
} // namespace
