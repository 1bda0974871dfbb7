// The legacy dynamics: its start, reset and shutdown, and particles moving, bouncing and sliding
// against the static world.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Dynamics_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_EnvironmentCache.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_StaticWorld.h"

namespace
{
typedef Kelvo_Vector_3 V3;
typedef Tool_PhysicsEnvironmentWriter Writer;

TEST(Kelvo_Dynamics_System, StartResetAndShutdownKeepTheGravityArraysAndPools)
{
	Kelvo_Dynamics_System::Initialise();
	EXPECT_EQ(Kelvo_Dynamics_System::s_fGravity, 10.0f);
	ASSERT_NE(Kelvo_Dynamics_System::s_pxCollisionPolysArray, nullptr);
	EXPECT_NE(Kelvo_Dynamics_System::s_pxInterferencePolygons, nullptr);
	EXPECT_EQ(Kelvo_Dynamics_System::s_xBlocksPusher.m_uNumberOfElementsPerPool, 4u);
	EXPECT_EQ(Kelvo_Dynamics_System::s_xBlocksDynamic.m_uNumberOfElementsPerPool, 64u);
	// Nothing in the program makes legacy objects; a pool still hands out and resets as any other.
	EXPECT_EQ(Kelvo_Dynamics_System::s_xBlocksStatic.AllocateHandle(), 0);
	Kelvo_Dynamics_System::s_aiNumberOfObjects[1] = 1;
	Kelvo_Dynamics_System::Reset();
	EXPECT_EQ(Kelvo_Dynamics_System::s_xBlocksStatic.m_pxHeadOfPoolList, nullptr);
	EXPECT_EQ(Kelvo_Dynamics_System::s_xBlocksStatic.m_iHandleOfLastUsedElement, -1);
	EXPECT_EQ(Kelvo_Dynamics_System::s_aiNumberOfObjects[1], 0);
	EXPECT_EQ(g_pxStaticObjAABBTree, nullptr);
	Kelvo_Dynamics_System::Shutdown();
	EXPECT_EQ(Kelvo_Dynamics_System::s_pxCollisionPolysArray, nullptr);
	EXPECT_EQ(Kelvo_Dynamics_System::s_pxInterferencePolygons, nullptr);
}

// A one-sided floor at y = 0 from x = -10 to 10, a two-sided one at y = 0 from x = 20 to 40, and a
// floor that polygon flag 4 marks at y = 0 from x = 50 to 60. Frames of 0.2 s.
class Kelvo_Dynamics_SystemTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Kelvo_Dynamics_System::Initialise();
		Writer xWorld;
		xWorld.AddFloor(-10, 10, -10, 10, 0);
		xWorld.AddFloor(20, 40, -10, 10, 0, Kelvo_Physics_Environment::kusTwoSided);
		xWorld.AddFloor(50, 60, -10, 10, 0, 0x0004);
		ASSERT_TRUE(m_xLevel.Load(xWorld));
		m_fSavedGameTime = Kelvo_Timers::s_fGameTime;
		Kelvo_Timers::s_fGameTime = 0.2f;
	}
	void TearDown() override
	{
		Kelvo_Timers::s_fGameTime = m_fSavedGameTime;
		Kelvo_Dynamics_System::Shutdown();
	}

	Test_StaticWorld m_xLevel;
	f32 m_fSavedGameTime = 0.0f;
};

struct ParticleCase
{
	const char* m_szName;
	V3 m_xPosition, m_xVelocity;
	f32 m_fElasticity;
	bool m_bHit;
	V3 m_xEndPosition, m_xEndVelocity;
};

// A particle 1 above a floor falling at 10 per second with 2 sideways: its move of (0.4, 2, 0) meets
// the floor half way. It stops 0.01 of the move (0.02 in y) short, its velocity reflects by the
// elasticity, and a second pass slides the rest of the move along the floor, lifted by 1% of the
// normal part: (0.4, 2, 0) - (0, 2.02, 0).
TEST_F(Kelvo_Dynamics_SystemTest, AParticleBouncesOffTheFrontOfAFaceAndSlidesAlongIt)
{
	const V3 xSlid(0.196f + 0.4f, -0.02f - 0.02f, 0);
	const ParticleCase axCases[] = {
		{"elasticity 0.5: half the approach speed back", V3(0, -1, 0), V3(2, 10, 0), 0.5f, true, xSlid, V3(2, -5, 0)},
		{"elasticity 0: the normal part killed", V3(0, -1, 0), V3(2, 10, 0), 0.0f, true, xSlid, V3(2, 0, 0)},
		{"elasticity 1: mirrored", V3(0, -1, 0), V3(2, 10, 0), 1.0f, true, xSlid, V3(2, -10, 0)},
		{"from behind a one-sided face: through it", V3(0, 1, 0), V3(0, -10, 0), 0.5f, false, V3(0, -1, 0), V3(0, -10, 0)},
		{"onto a two-sided face from above", V3(30, -1, 0), V3(0, 10, 0), 0.0f, true, V3(30, -0.04f, 0), V3(0, 0, 0)},
		{"onto a two-sided face from below", V3(30, 1, 0), V3(0, -10, 0), 0.0f, true, V3(30, 0.04f, 0), V3(0, 0, 0)},
		{"a face that flag 4 marks is ignored", V3(55, -1, 0), V3(0, 10, 0), 0.5f, false, V3(55, 1, 0), V3(0, 10, 0)},
		{"unobstructed", V3(0, -5, 0), V3(1, 10, 0), 0.5f, false, V3(0.2f, -3, 0), V3(1, 10, 0)},
	};
	for (const ParticleCase& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		V3 xPosition = c.m_xPosition, xVelocity = c.m_xVelocity;
		EXPECT_EQ(Kelvo_Dynamics_System::MoveParticle(xPosition, xVelocity, c.m_fElasticity), c.m_bHit);
		EXPECT_TRUE(Test_Near(xPosition, c.m_xEndPosition, 1e-5f));
		EXPECT_TRUE(Test_Near(xVelocity, c.m_xEndVelocity, 1e-5f));
	}
}

TEST_F(Kelvo_Dynamics_SystemTest, AHitLateInTheMoveEndsItAndAnEarlierOneSlidesForASecondPass)
{
	struct
	{
		f32 m_fStartY, m_fEndY;
	} axCases[] = {
		{-1.9f, -0.02f},		// hit at 0.95 of the move: 0.94 travelled, no second pass
		{-1.82f, -0.02f - 0.02f}, // hit at 0.91: 0.90 travelled is not above 0.9, so it slides
	};
	for (const auto& c : axCases)
	{
		V3 xPosition(0, c.m_fStartY, 0), xVelocity(0, 10, 0);
		EXPECT_TRUE(Kelvo_Dynamics_System::MoveParticle(xPosition, xVelocity, 0.0f));
		EXPECT_NEAR(xPosition.y, c.m_fEndY, 1e-5f);
	}
	// No game time: no move, nothing hit.
	Kelvo_Timers::s_fGameTime = 0.0f;
	V3 xPosition(0, -0.001f, 0), xVelocity(0, 10, 0);
	EXPECT_FALSE(Kelvo_Dynamics_System::MoveParticle(xPosition, xVelocity, 0.5f));
	EXPECT_EQ(xPosition, V3(0, -0.001f, 0));
}

// The scratch array holds 2,000 triangles: the faces beyond are not considered.
TEST(Kelvo_Dynamics_System, TheScratchArrayStopsAtTwoThousandTriangles)
{
	Kelvo_Dynamics_System::Initialise();
	Writer xWorld;
	for (int i = 0; i < 1100; ++i)
		xWorld.AddFloor(f32(i % 40) * 0.1f, f32(i % 40) * 0.1f + 0.1f, f32(i / 40) * 0.1f, f32(i / 40) * 0.1f + 0.1f, 0);
	Test_StaticWorld xLevel;
	ASSERT_TRUE(xLevel.Load(xWorld));
	Kelvo_Physics_EnvironmentCache xCache;
	xCache.Update(Kelvo_Bounding_Box(-1, 5, -1, 1, -1, 5), 0.0f);
	Kelvo_Dynamics_System::s_iNumberOfCollisionPolys = 0;
	Kelvo_Dynamics_System::s_pxCollisionPolysPtr = Kelvo_Dynamics_System::s_pxCollisionPolysArray;
	Kelvo_Dynamics_System::OutputCacheContentsToCollisionPolys(xCache);
	EXPECT_EQ(Kelvo_Dynamics_System::s_iNumberOfCollisionPolys, 2000);
	EXPECT_EQ(Kelvo_Dynamics_System::s_pxCollisionPolysPtr, Kelvo_Dynamics_System::s_pxCollisionPolysArray + 2000);
	const Kelvo_Collision_Poly& rxFirst = Kelvo_Dynamics_System::s_pxCollisionPolysArray[0];
	EXPECT_TRUE(Test_Near(rxFirst.Normal, V3(0, -1, 0)));
	Kelvo_Dynamics_System::Shutdown();
}
} // namespace
