// The physics world end to end: a level file written by the fixture writer (a floor and a ramp with
// their material chunk) loaded through the real chunk loader, boxes made through physics-object
// handles, and frames run through the world's update with virtual time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Kelvo/Independent/Physics/Kelvo_Physics_ObjectCollisionReport.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Tests/Support/Test_PhysicsWorld.h"

namespace
{
typedef Kelvo_Vector_3 V3;

class Kelvo_Physics_World_Scenario : public Test_PhysicsWorld
{
protected:
	// A floor 20 m square at height 0 and, beyond it, a ramp rising 3 m over 10 m towards +Z (up is
	// -Y).
	void SetUp() override
	{
		Tool_PhysicsEnvironmentWriter xWriter;
		xWriter.AddFloor(-10, 10, -10, 10, 0.0f);
		xWriter.AddRamp(-10, 10, 10, 20, 0.0f, -3.0f);
		ASSERT_TRUE(m_xWorld.Load(xWriter));
	}
	// The distance of a point above the ramp's plane.
	static f32 AboveRamp(const V3& p)
	{
		V3 xUp(0, -10, -3);
		xUp.Normalise();
		return (p - V3(0, 0, 10)) * xUp;
	}
	const Kelvo_Collision_Box m_xCube = Box(0.5f, 0.5f, 0.5f);
};

// The upper box lands on the lower one and stays on it where it landed: a box resting on a box that
// stands on the floor is held as on the ground, not pushed about as a free pair, so it neither creeps
// to its overhang nor slides off.
TEST_F(Kelvo_Physics_World_Scenario, BoxesFallCollideComeToRestAndSleep)
{
	Kelvo_Physics_Object* pxLower = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3(0, -1, 0));
	Kelvo_Physics_Object* pxUpper = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3(0.3f, -3.5f, 0.2f));
	Kelvo_Physics_Object* pxOnRamp = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3(0, -3, 15));
	Kelvo_Physics_Object* apxBoxes[] = {pxLower, pxUpper, pxOnRamp};
	pxUpper->SetReportObjectCollisions(true);
	bool bCollided = false;
	u32 uAllAsleepAt = 0;
	for (u32 uFrame = 1; uFrame <= 600 && !uAllAsleepAt; ++uFrame)
	{
		RunVirtualFrames(1);
		const Kelvo_Physics_ObjectCollisionReport* pxReport = pxUpper->GetObjectCollisionReportList();
		bCollided |= pxReport && pxReport->m_iPhysicsHandle == pxLower->m_iRigidBodyHandle;
		for (Kelvo_Physics_Object* px : apxBoxes)
			EXPECT_TRUE(uFrame != 30 || !px->IsAsleep()) << "still falling at frame 30";
		if (pxLower->IsAsleep() && pxUpper->IsAsleep() && pxOnRamp->IsAsleep())
			uAllAsleepAt = uFrame;
	}
	EXPECT_TRUE(bCollided) << "the upper box landed on the lower one";
	ASSERT_NE(uAllAsleepAt, 0u) << "every box comes to rest and sleeps";
	EXPECT_LE(uAllAsleepAt, 250u);
	// At rest: the lower box on the floor, the upper one on it where it landed, and the third on the
	// ramp, having slid a little as it landed.
	EXPECT_NEAR(pxLower->GetPosition().y, -0.5f, 0.01f);
	EXPECT_NEAR(pxUpper->GetPosition().y, -1.5f, 0.01f);
	for (Kelvo_Physics_Object* px : {pxLower, pxUpper})
		EXPECT_EQ(px->GetActorJumpVelocity(), V3(0, 0, 0));
	EXPECT_NEAR(pxLower->GetPosition().x, 0.0f, 0.02f);
	EXPECT_NEAR(pxLower->GetPosition().z, 0.0f, 0.02f);
	EXPECT_NEAR(pxUpper->GetPosition().x, 0.3f, 0.02f);
	EXPECT_NEAR(pxUpper->GetPosition().z, 0.2f, 0.02f);
	EXPECT_NEAR(AboveRamp(pxOnRamp->GetPosition()), 0.5f, 0.02f);
	EXPECT_GT(pxOnRamp->GetPosition().z, 11.0f) << "friction holds it on the slope";

	// Asleep they stay where they are.
	const V3 xRest = pxUpper->GetPosition();
	RunVirtualFrames(60);
	EXPECT_EQ(pxUpper->GetPosition(), xRest);
	EXPECT_TRUE(pxUpper->IsAsleep());
}

// Four boxes side by side on the floor and a fifth across all four: the pile settles where it was
// put and falls asleep together.
TEST_F(Kelvo_Physics_World_Scenario, APileOfBoxesSettlesWhereItIsAndSleeps)
{
	const V3 axPlaces[] = {V3(-0.5f, -0.5f, -0.5f), V3(0.5f, -0.5f, -0.5f), V3(-0.5f, -0.5f, 0.5f), V3(0.5f, -0.5f, 0.5f),
						  V3(0.1f, -1.5f, -0.05f)};
	std::vector<Kelvo_Physics_Object*> apxPile;
	for (const V3& xPlace : axPlaces)
		apxPile.push_back(MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, xPlace));
	u32 uAllAsleepAt = 0;
	for (u32 uStep = 1; uStep <= 600 && !uAllAsleepAt; ++uStep)
	{
		RunSteps(1);
		if (std::all_of(apxPile.begin(), apxPile.end(), [](Kelvo_Physics_Object* px) { return px->IsAsleep(); }))
			uAllAsleepAt = uStep;
	}
	ASSERT_NE(uAllAsleepAt, 0u) << "the pile sleeps";
	EXPECT_LE(uAllAsleepAt, 150u);
	for (size_t i = 0; i < apxPile.size(); ++i)
	{
		const V3 xDrift = apxPile[i]->GetPosition() - axPlaces[i];
		EXPECT_LE(std::hypot(xDrift.x, xDrift.z), 0.02f) << "box " << i;
		EXPECT_NEAR(xDrift.y, 0.0f, 0.01f) << "box " << i;
	}
}

// The contact loops worked in vector lanes give the plain loops' values bit for bit: columns of tilted
// boxes dropped onto the floor and the ramp's foot, so that they land on faces, corners and edges and
// on each other, end in the same places and with the same speeds with the lanes as without them.
TEST_F(Kelvo_Physics_World_Scenario, APileEndsBitForBitTheSameInVectorLanesAsInPlainLoops)
{
	const auto Run = [this](bool bLanes) {
		Kelvo_Physics_System::Reset();
		Kelvo_Physics_System::s_bVectorLanes = bLanes;
		std::vector<Kelvo_Physics_Object*> apxBoxes;
		for (int iColumn = 0; iColumn < 5; ++iColumn)
			for (int iLevel = 0; iLevel < 5; ++iLevel)
			{
				const f32 fAngle = 0.07f * f32(iColumn * 5 + iLevel), c = std::cos(fAngle), s = std::sin(fAngle);
				Kelvo_Physics_Object* px = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube,
													  V3(1.3f * f32(iColumn - 2) + 0.1f * f32(iLevel), -1.0f - 1.3f * f32(iLevel),
														9.2f + 0.15f * f32(iLevel)));
				px->SetOrientation(Kelvo_Matrix_3x3(c, -s * c, s * s, s, c * c, -c * s, 0, s, c));
				apxBoxes.push_back(px);
			}
		RunSteps(150);
		std::vector<u8> aucState;
		for (Kelvo_Physics_Object* px : apxBoxes)
		{
			const Kelvo_Physics_RigidBodyInstance& rxBody = BodyOf(px);
			for (const Kelvo_AVector3* pxV : {&rxBody.m_xCentreOfMass, &rxBody.m_xLinearVelocity, &rxBody.m_xAngularVelocity,
											  &rxBody.m_xInstanceOrientation.m_xCol1, &rxBody.m_xInstanceOrientation.m_xCol2,
											  &rxBody.m_xInstanceOrientation.m_xCol3})
				aucState.insert(aucState.end(), reinterpret_cast<const u8*>(pxV), reinterpret_cast<const u8*>(pxV + 1));
		}
		Kelvo_Physics_System::s_bVectorLanes = true;
		return aucState;
	};
	const std::vector<u8> aucLanes = Run(true), aucPlain = Run(false), aucLanesAgain = Run(true);
	ASSERT_EQ(aucLanes, aucLanesAgain) << "the same start runs to the same end";
	EXPECT_EQ(aucLanes, aucPlain);
}

// A platform moved by its owner as an externally controlled body, serving as a rest frame: a box
// dropped on it lands, rides it, and is carried along as the platform moves.
TEST_F(Kelvo_Physics_World_Scenario, ABoxLandingOnAMovingPlatformIsCarriedByIt)
{
	const Kelvo_Collision_Box xSlab = Box(2.0f, 0.25f, 2.0f);
	Kelvo_Physics_Object* pxPlatform = MakeObject(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL, xSlab, V3(0, -2, 0));
	pxPlatform->SetUseAsRestFrame(true);
	Kelvo_Physics_Object* pxBox = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3(0.5f, -4, 0));
	RunVirtualFrames(100);
	EXPECT_TRUE(pxBox->HasRestFrame()) << "it rides the platform";
	EXPECT_NEAR(pxBox->GetPosition().y, -2.75f, 0.01f);

	// 3 m along X over 150 frames, with the platform's sweep seen by the step.
	f32 fX = 0.0f;
	for (u32 uFrame = 0; uFrame < 150; ++uFrame)
	{
		fX += 0.02f;
		pxPlatform->SetPosition(V3(fX, -2, 0));
		RunVirtualFrames(1);
	}
	EXPECT_NEAR(pxBox->GetPosition().x, 0.5f + fX, 0.05f);
	EXPECT_NEAR(pxBox->GetPosition().y, -2.75f, 0.01f);
	EXPECT_FALSE(pxBox->IsAsleep()) << "a rider never sleeps";
	EXPECT_TRUE(pxBox->IsInContactWithFloor());
}
} // namespace
