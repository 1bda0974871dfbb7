// Actors in the physics world, frame by frame with virtual time: tiny levels written with the
// fixture writer and read through the chunk loader, actors and platforms made through the
// physics-object handles, and the world's own update running the steps (five to every six 60 Hz
// frames). Each scenario checks what the controller's rules promise at every frame: an actor never
// passes into what stops it and rests within the 0.005 skin of it; a super-slidy actor slides along
// a wall by the whole distance it asks for; step faces are climbed and steep slopes are not floor;
// a rest frame carries its rider; an actor that must not push others stops short of them.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Tests/Support/Test_PhysicsWorld.h"

namespace
{
typedef Kelvo_Vector_3 V3_PhysicsActorScenario;
typedef Tool_PhysicsEnvironmentWriter Writer;

// The actors' half extents: a character of 0.6 x 1.8 x 0.6.
const f32 kfHalfWidth = 0.3f, kfHalfHeight = 0.9f;
const f32 kfSkin = 0.005f;
// Floating-point slack on positions.
const f32 kfSlack = 1e-4f;
const u16 kusStepFlag = 0x10;
const f32 kfTan60 = std::sqrt(3.0f);

class Kelvo_Physics_ActorScenario : public Test_PhysicsWorld
{
protected:
	// Loading yields to the loading page between items, which advances virtual time once an earlier
	// test has left the video layer running: the first frame is counted from the end of the load.
	void Load(const Writer& rxWorld)
	{
		ASSERT_TRUE(m_xWorld.Load(rxWorld));
		Kelvo_Timers::Platform_GetTicksThisFrame();
	}
	static void Frame() { RunVirtualFrames(1); }
	static void Frames(int iCount) { RunVirtualFrames(u32(iCount)); }
	Kelvo_Physics_Object* MakeActor(const V3_PhysicsActorScenario& xPosition)
	{
		return MakeObject(KELVO_PHYSICS_OBJECT_ACTOR, m_xActorShape, xPosition);
	}
	static Kelvo_Physics_RigidBodyInstance& Body(Kelvo_Physics_Object* px) { return BodyOf(px); }
	// The lowest point of an actor (the largest y) and the y of its centre standing at rest on a
	// floor at fFloorY, whatever its gap within the skin.
	static f32 Bottom(Kelvo_Physics_Object* px) { return px->GetPosition().y + kfHalfHeight; }
	static f32 StandingY(f32 fFloorY) { return fFloorY - kfHalfHeight; }

	const Kelvo_Collision_Box m_xActorShape = Box(kfHalfWidth, kfHalfHeight, kfHalfWidth);
};

// An actor resting on the floor sits between 0 and the skin above it.
::testing::AssertionResult RestsOn(f32 fBottom, f32 fFloorY)
{
	const f32 fGap = fFloorY - fBottom;
	if (fGap >= -kfSlack && fGap <= kfSkin + kfSlack)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "gap " << fGap << " to the floor at " << fFloorY;
}

// Walking at 4 m/s, 45 degrees into a wall at z = 3: it lands on the floor, meets the wall, never
// passes into it, and slides along it. Super slidy (the default), it keeps the whole distance it
// asks for: on the floor that is the walk's 0.08 a step and the 0.004 of a step's gravity, which
// the floor turns sideways too. So along the wall it goes faster than its walk's own part along the
// wall, but never further than that whole distance.
TEST_F(Kelvo_Physics_ActorScenario, AnActorWalksIntoAWallAndSlidesAlongIt)
{
	Writer xWorld;
	xWorld.AddFloor(-20, 20, -20, 20, 0.0f);
	xWorld.AddWall(-20, 3, 20, 3, -3, 0); // faces -Z
	Load(xWorld);
	Kelvo_Physics_Object* px = MakeActor(V3_PhysicsActorScenario(0, -1.0f, 0));
	const f32 fAlong = 4.0f / std::sqrt(2.0f);
	px->SetLinVelocity(V3_PhysicsActorScenario(fAlong, 0, fAlong));
	const f32 dt = Kelvo_Physics_System::GetTimeSlice();
	const f32 fAskedPerStep = std::hypot(4.0f * dt, 10.0f * dt * dt);
	int iSlidingSteps = 0;
	for (int i = 0; i < 120; ++i)
	{
		const V3_PhysicsActorScenario xBefore = px->GetPosition();
		const u32 uStepsBefore = Kelvo_Physics_System::s_uPhysicsUpdateCount;
		Frame();
		const V3_PhysicsActorScenario xAfter = px->GetPosition();
		const u32 uSteps = Kelvo_Physics_System::s_uPhysicsUpdateCount - uStepsBefore;
		ASSERT_LE(xAfter.z + kfHalfWidth, 3.0f + kfSlack) << "into the wall at frame " << i;
		const bool bAtTheWall = xBefore.z + kfHalfWidth > 3.0f - 2.0f * kfSkin;
		if (!bAtTheWall || uSteps == 0)
			continue;
		iSlidingSteps += uSteps;
		EXPECT_GE(xAfter.z + kfHalfWidth, 3.0f - 2.0f * kfSkin) << "it stays at the wall, frame " << i;
		const f32 fSlid = xAfter.x - xBefore.x;
		EXPECT_GT(fSlid, uSteps * fAlong * dt + kfSlack) << "frame " << i;
		EXPECT_LE(fSlid, uSteps * fAskedPerStep + kfSlack) << "frame " << i;
		EXPECT_TRUE(px->IsInContactWithFloor()) << "frame " << i;
	}
	EXPECT_GT(iSlidingSteps, 50);
	EXPECT_TRUE(RestsOn(Bottom(px), 0.0f));
}

// A riser 0.3 high at z = 2 with a floor on top: carrying the step flag, it is climbed; a plain one
// stops the actor as a wall would.
TEST_F(Kelvo_Physics_ActorScenario, AnActorClimbsAStepFaceButNotAPlainRiser)
{
	for (const bool bStepFlag : {true, false})
	{
		SCOPED_TRACE(bStepFlag ? "step face" : "plain riser");
		Writer xWorld;
		xWorld.AddFloor(-20, 20, -20, 2, 0.0f);
		xWorld.AddWall(-20, 2, 20, 2, -0.3f, 0.0f, bStepFlag ? kusStepFlag : 0);
		xWorld.AddFloor(-20, 20, 2, 20, -0.3f);
		Load(xWorld);
		Kelvo_Physics_Object* px = MakeActor(V3_PhysicsActorScenario(0, StandingY(0.0f) - 0.001f, 0));
		px->SetLinVelocity(V3_PhysicsActorScenario(0, 0, 4.0f));
		for (int i = 0; i < 90; ++i)
		{
			Frame();
			const V3_PhysicsActorScenario x = px->GetPosition();
			if (Bottom(px) > -0.3f + kfSlack)
			{
				ASSERT_LE(x.z + kfHalfWidth, 2.0f + kfSlack) << "through the riser at frame " << i;
			}
		}
		if (bStepFlag)
		{
			EXPECT_GT(px->GetPosition().z, 4.0f);
			EXPECT_TRUE(RestsOn(Bottom(px), -0.3f)) << "on the step's top";
			EXPECT_TRUE(px->IsInContactWithFloor());
		}
		else
		{
			EXPECT_NEAR(px->GetPosition().z + kfHalfWidth, 2.0f - kfSkin, kfSlack);
			EXPECT_TRUE(RestsOn(Bottom(px), 0.0f));
			// Pressed straight into the riser, a step's motion can be spent on the riser before the
			// floor is met (what is left of its direction is too short to go on), so it finds the
			// floor only in every other frame or so.
			EXPECT_TRUE(px->IsInContactWithFloor() || Body(px).m_bWasInContactWithFloor);
		}
		Kelvo_Physics_System::Reset();
	}
}

// A 60-degree ramp from z = 2: an actor treating steep slopes as walls stops at its foot; another is
// turned up along it, never into it, never standing on it, and slides back down.
TEST_F(Kelvo_Physics_ActorScenario, AnActorMeetsASixtyDegreeRampBothWays)
{
	for (const bool bSteepIsWall : {true, false})
	{
		SCOPED_TRACE(bSteepIsWall ? "steep slopes as walls" : "steep slopes deflect");
		Writer xWorld;
		xWorld.AddFloor(-20, 20, -20, 2, 0.0f);
		xWorld.AddRamp(-20, 20, 2, 4, 0.0f, -2.0f * kfTan60);
		Load(xWorld);
		Kelvo_Physics_Object* px = MakeActor(V3_PhysicsActorScenario(0, StandingY(0.0f) - 0.001f, 0));
		Body(px).m_bActor_TreatSteepSlopesAsVertical = bSteepIsWall;
		px->SetLinVelocity(V3_PhysicsActorScenario(0, 0, 4.0f));
		f32 fHighest = 0.0f;
		for (int i = 0; i < 90; ++i)
		{
			Frame();
			// The box's front bottom edge is its part nearest the ramp: it stays in front of the
			// ramp's plane through (z, y) = (2, 0) with the normal (-sqrt 3 / 2, -1/2).
			const V3_PhysicsActorScenario x = px->GetPosition();
			const f32 fFrontZ = x.z + kfHalfWidth, fBottom = Bottom(px);
			const f32 fInFront = -0.5f * kfTan60 * (fFrontZ - 2.0f) - 0.5f * fBottom;
			ASSERT_GE(fInFront, -kfSlack) << "into the ramp at frame " << i;
			fHighest = std::min(fHighest, fBottom);
			if (fBottom < -0.1f)
			{
				EXPECT_FALSE(px->IsInContactWithFloor()) << "the slope is not floor, frame " << i;
			}
		}
		if (bSteepIsWall)
		{
			EXPECT_GT(fHighest, -kfSkin) << "never left the floor";
			EXPECT_NEAR(px->GetPosition().z + kfHalfWidth, 2.0f, 2.0f * kfSkin);
		}
		else
		{
			EXPECT_LT(fHighest, -0.1f) << "turned up the slope";
		}
		Kelvo_Physics_System::Reset();
	}
}

// A platform moved by its owner, using its rest frame: an actor dropped on it while it moves lands
// on it, rides it along and up, and once it walks off, falls to the floor and follows no more.
TEST_F(Kelvo_Physics_ActorScenario, AnActorLandsOnAMovingPlatformRidesItAndStepsOff)
{
	Writer xWorld;
	xWorld.AddFloor(-50, 50, -50, 50, 0.0f);
	Load(xWorld);
	const Kelvo_Collision_Box xDeck = Box(1.5f, 0.1f, 1.5f);
	Kelvo_Physics_Object* pxPlatform = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
	pxPlatform->SetCollisionObject(&xDeck);
	V3_PhysicsActorScenario xDeckAt(0, -1.0f, 0);
	pxPlatform->SetPosition(xDeckAt);
	pxPlatform->SetUseAsRestFrame(true);
	auto Top = [&] { return xDeckAt.y - 0.1f; };
	// The owner moves the platform once a frame.
	auto MovePlatform = [&](const V3_PhysicsActorScenario& xVelocity)
	{
		xDeckAt = V3_PhysicsActorScenario(xDeckAt.x + xVelocity.x / 60.0f, xDeckAt.y + xVelocity.y / 60.0f, xDeckAt.z);
		pxPlatform->SetPosition(xDeckAt);
	};

	// Dropped 2 m above the deck while it moves along +X at 1.5 m/s.
	Kelvo_Physics_Object* px = MakeActor(V3_PhysicsActorScenario(0.5f, -4.0f, 0));
	const V3_PhysicsActorScenario xAlong(1.5f, 0, 0), xUp(0, -1.0f, 0);
	int iLandedAt = -1;
	for (int i = 0; i < 60 && iLandedAt < 0; ++i)
	{
		MovePlatform(xAlong);
		Frame();
		ASSERT_LE(Bottom(px), Top() + kfSlack) << "through the deck at frame " << i;
		if (px->HasRestFrame())
			iLandedAt = i;
	}
	ASSERT_GE(iLandedAt, 0) << "never landed on the platform";
	EXPECT_TRUE(RestsOn(Bottom(px), Top()));
	EXPECT_TRUE(px->IsInContactWithFloor());
	// Landing leaves it 0.005 above the deck; the next step's fall of 0.004 meets nothing, so it is
	// not linked for the step after, which leaves it one step's motion behind where it landed.
	for (int i = 0; i < 3; ++i)
	{
		MovePlatform(xAlong);
		Frame();
	}

	// Each step carries the rider by the platform's motion since the step before, so it keeps its
	// place on the deck, but for the frames in which no step runs: then it is one frame's motion
	// behind.
	const f32 fOffsetX = px->GetPosition().x - xDeckAt.x;
	for (const V3_PhysicsActorScenario& xVelocity : {xAlong, xUp})
		for (int i = 0; i < 60; ++i)
		{
			MovePlatform(xVelocity);
			Frame();
			ASSERT_NEAR(px->GetPosition().x - xDeckAt.x, fOffsetX, xVelocity.x / 60.0f + kfSlack) << "frame " << i;
			ASSERT_LE(Bottom(px), Top() - xVelocity.y / 60.0f + kfSlack) << "inside the deck at frame " << i;
			ASSERT_GE(Bottom(px), Top() - kfSkin - kfSlack) << "above the deck at frame " << i;
		}

	// Walking off towards -Z while the platform moves on along +X.
	px->SetLinVelocity(V3_PhysicsActorScenario(0, 0, -4.0f));
	for (int i = 0; i < 120; ++i)
	{
		MovePlatform(xAlong);
		Frame();
	}
	px->SetLinVelocity(V3_PhysicsActorScenario(0, 0, 0));
	const f32 fLeftAtX = px->GetPosition().x;
	for (int i = 0; i < 30; ++i)
	{
		MovePlatform(xAlong);
		Frame();
	}
	EXPECT_FALSE(px->HasRestFrame());
	EXPECT_EQ(px->GetPosition().x, fLeftAtX) << "no longer carried";
	EXPECT_TRUE(RestsOn(Bottom(px), 0.0f)) << "on the floor";
	EXPECT_TRUE(px->IsInContactWithFloor());
}

// One actor stands still; another walks straight at it. One that must not push actors stops the
// skin short of it, and the one standing never moves; without that flag the walker does not sweep
// against actors at all, walks into it and the contact pass pushes the two apart.
TEST_F(Kelvo_Physics_ActorScenario, AnActorStopsBesideAnotherWithoutPushingIt)
{
	for (const bool bDontPush : {true, false})
	{
		SCOPED_TRACE(bDontPush ? "must not push" : "may push");
		Writer xWorld;
		xWorld.AddFloor(-20, 20, -20, 20, 0.0f);
		Load(xWorld);
		Kelvo_Physics_Object* pxStanding = MakeActor(V3_PhysicsActorScenario(0, StandingY(0.0f) - 0.001f, 0));
		Kelvo_Physics_Object* pxWalker = MakeActor(V3_PhysicsActorScenario(-2.0f, StandingY(0.0f) - 0.001f, 0));
		pxWalker->SetActorDontPushActors(bDontPush);
		Frames(5);
		const V3_PhysicsActorScenario xStandingAt = pxStanding->GetPosition();
		pxWalker->SetLinVelocity(V3_PhysicsActorScenario(4.0f, 0, 0));
		bool bStandingMoved = false;
		for (int i = 0; i < 60; ++i)
		{
			Frame();
			bStandingMoved = bStandingMoved || pxStanding->GetPosition().x != xStandingAt.x;
			if (bDontPush)
			{
				ASSERT_LE(pxWalker->GetPosition().x + kfHalfWidth, xStandingAt.x - kfHalfWidth) << "frame " << i;
			}
		}
		EXPECT_EQ(bStandingMoved, !bDontPush);
		// Stopped within the skin: a sweep shortened by the floor may take it a little closer than
		// 0.005, since only the shortened sweep is tested against the other actor.
		const f32 fGap = (xStandingAt.x - kfHalfWidth) - (pxWalker->GetPosition().x + kfHalfWidth);
		if (bDontPush)
		{
			EXPECT_GE(fGap, 0.0f);
			EXPECT_LE(fGap, kfSkin + kfSlack);
		}
		Kelvo_Physics_System::Reset();
	}
}
} // namespace
