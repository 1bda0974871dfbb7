// Bodies stepped directly over tiny static worlds written with the fixture writer: a box dropped on
// a floor falls as the step recurrence says, lands, comes to rest and sleeps; a box on a ramp slides
// down it, or rests on a gentle one.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_RigidBodies.h"
#include "Tests/Support/Test_StaticWorld.h"

namespace
{
typedef Kelvo_AVector3 V;
typedef Kelvo_Physics_RigidBodyInstance Body;

class Kelvo_Physics_RigidBodyInstance_Scenario : public Test_RigidBodies
{
protected:
	// A ramp rising towards +Z by fRise over its 20 m, and a cube resting on it, turned to lie flat.
	Body* CubeOnRamp(f32 fRise)
	{
		Tool_PhysicsEnvironmentWriter xWriter;
		xWriter.AddRamp(-10, 10, -10, 10, 0.5f * fRise, -0.5f * fRise);
		EXPECT_TRUE(m_xWorld.Load(xWriter));
		m_xUp = V(0, -20, -fRise);
		m_xUp.Normalise();
		m_xDownhill = V(0, fRise, -20);
		m_xDownhill.Normalise();
		// Body Y into the ramp, body Z uphill.
		const V xY = -m_xUp, xZ = -m_xDownhill;
		Body* px = MakeBody(TEST_BODY_DYNAMIC, m_xCube, m_xUp * 0.505f + V(0.3f, 0, 0) + m_xDownhill * 0.2f);
		px->SetOrientation(Kelvo_AMatrix3x3(xY ^ xZ, xY, xZ));
		px->WakeUp();
		return px;
	}
	// Height of the centre of mass above the ramp's plane (through the origin).
	f32 Height(const Body* px) const { return px->m_xCentreOfMass * m_xUp; }

	Test_StaticWorld m_xWorld;
	const Kelvo_Collision_Box m_xCube = Box(0.5f, 0.5f, 0.5f);
	V m_xUp, m_xDownhill;
};

TEST_F(Kelvo_Physics_RigidBodyInstance_Scenario, ABoxDroppedOnAFloorFallsLandsComesToRestAndSleeps)
{
	Tool_PhysicsEnvironmentWriter xWriter;
	xWriter.AddFloor(-10, 10, -10, 10, 0.0f);
	ASSERT_TRUE(m_xWorld.Load(xWriter));
	Body* px = MakeBody(TEST_BODY_DYNAMIC, m_xCube, V(0.1f, -3, 0.2f));
	px->WakeUp();

	// Falling: per step the velocity takes drag and the step's gravity, then the position moves by it.
	const f32 dt = Kelvo_Physics_System::GetTimeSlice();
	const f32 fGravity = 10.0f * dt * dt;
	f32 v = 0.0f, y = -3.0f;
	int iStep = 0;
	while (y + (v * 0.999f + fGravity) + 0.5f < 0.0f)
	{
		Step(px);
		v = v * 0.999f + fGravity;
		y += v;
		ASSERT_NEAR(px->m_xCentreOfMass.m_fY, y, 2e-5f) << "step " << iStep;
		ASSERT_NEAR(px->m_xLinearVelocity.m_fY, v, 1e-6f) << "step " << iStep;
		ASSERT_FALSE(px->m_bIsInContactWithFloor);
		++iStep;
	}
	EXPECT_EQ(iStep, 35);

	// Landing: the step that reaches the floor finds it and bounces.
	Step(px);
	EXPECT_TRUE(px->m_bIsInContactWithFloor);
	EXPECT_LT(px->m_xLinearVelocity.m_fY, 0.0f) << "bounced up";

	// Settling: it never sinks far into the floor, neither drifts nor turns, and falls asleep.
	int iSleptAt = -1;
	for (int i = 0; i < 300 && iSleptAt < 0; ++i)
	{
		Step(px);
		ASSERT_LT(px->m_xCentreOfMass.m_fY, -0.5f + 0.05f) << "step " << i << ": sunk into the floor";
		if (px->m_bAsleep)
			iSleptAt = i;
	}
	ASSERT_GE(iSleptAt, 50) << "a second of stillness first";
	EXPECT_NEAR(px->m_xCentreOfMass.m_fY, -0.5f, 0.003f);
	EXPECT_NEAR(px->m_xCentreOfMass.m_fX, 0.1f, 1e-4f);
	EXPECT_NEAR(px->m_xCentreOfMass.m_fZ, 0.2f, 1e-4f);
	EXPECT_TRUE(Test_Near(px->m_xInstanceOrientation, Kelvo_Maths::IdentityAMatrix3x3, 1e-4f));
	EXPECT_EQ(px->m_xLinearVelocity, V(0, 0, 0));
	EXPECT_EQ(px->m_xContactClusterList.GetFirstCluster(), nullptr);

	const V xRest = px->m_xCentreOfMass;
	for (int i = 0; i < 20; ++i)
		Step(px);
	EXPECT_EQ(px->m_xCentreOfMass, xRest) << "asleep, it is not integrated";
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Scenario, ABoxOnASteepRampSlidesDownItFlatAndFaster)
{
	Body* px = CubeOnRamp(14.0f); // 35 degrees
	px->m_fFriction = 0.3f;
	const V xStart = px->m_xCentreOfMass;
	f32 fLastSpeed = 0.0f;
	for (int i = 0; i < 60; ++i)
	{
		Step(px);
		ASSERT_NEAR(Height(px), 0.5f, 0.02f) << "step " << i << ": on the surface";
		ASSERT_FALSE(px->m_bAsleep);
		const f32 fSpeed = px->m_xLinearVelocity * m_xDownhill;
		if (i >= 10)
		{
			EXPECT_GT(fSpeed, fLastSpeed) << "step " << i;
			EXPECT_TRUE(px->m_bHasHitSomething);
		}
		fLastSpeed = fSpeed;
	}
	const V xMoved = px->m_xCentreOfMass - xStart;
	EXPECT_GT(xMoved * m_xDownhill, 1.0f);
	EXPECT_NEAR(xMoved.m_fX, 0.0f, 1e-3f) << "straight down the slope";
	EXPECT_NEAR(px->m_xInstanceOrientation.m_xCol2 * -m_xUp, 1.0f, 1e-4f) << "still lying flat";
	// Slower than a frictionless slide: v(k+1) = 0.999 v(k) + g sin(35 degrees) per step.
	f32 fFree = 0.0f;
	for (int i = 0; i < 60; ++i)
		fFree = fFree * 0.999f + 10.0f * 0.0004f * (m_xDownhill * V(0, 1, 0));
	EXPECT_LT(fLastSpeed, fFree);
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Scenario, ABoxOnAGentleRampHeldByFrictionComesToRestAndSleeps)
{
	Body* px = CubeOnRamp(5.0f); // 14 degrees, friction 1
	const V xStart = px->m_xCentreOfMass;
	int iSleptAt = -1;
	for (int i = 0; i < 300 && iSleptAt < 0; ++i)
	{
		Step(px);
		if (px->m_bAsleep)
			iSleptAt = i;
	}
	ASSERT_GE(iSleptAt, 0);
	EXPECT_LT((px->m_xCentreOfMass - xStart) * m_xDownhill, 0.05f);
	EXPECT_NEAR(Height(px), 0.5f, 0.01f);
}
} // namespace
