// The character controller moved directly, one call per case, over hand-built worlds written with
// the fixture writer: a floor, a wall, a 60-degree ramp, a step face. Each expected pose is worked
// out from the controller's rules in the comment beside it: the box stops 0.005 short of what it
// meets, along its motion; the part of the rest that runs into the surface goes, with 1 % more; a
// super-slidy actor keeps the whole distance left, another keeps it times the length of the
// deflected direction.
//
// The actor is a box of half extents (0.5, 1, 0.5) about its centre of mass; +Y is down, so the
// floor at y = 0 holds a standing actor's centre of mass at y = -1 - gap.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Kelvo/Independent/Physics/Kelvo_Physics_Broadphase_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_EnvironmentCollisionReport.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RestFrame.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_RigidBodies.h"
#include "Tests/Support/Test_StaticWorld.h"

namespace
{
typedef Kelvo_AVector3 V;
typedef Kelvo_Physics_RigidBodyInstance Body;
typedef Tool_PhysicsEnvironmentWriter Writer;

const f32 kfRoot2 = std::sqrt(2.0f);
const f32 kfTan60 = std::sqrt(3.0f);
const u16 kusStepFlag = 0x10;

class Kelvo_Physics_MoveActor : public Test_RigidBodies
{
protected:
	void SetUp() override { Kelvo_Physics_Broadphase_System::Reset(); }
	void TearDown() override { Kelvo_Physics_Broadphase_System::Reset(); }

	// An actor as the physics-object handle makes one: axially aligned, frictionless, and with the
	// default flags (gravity, super slidy).
	Body* MakeActor(const Kelvo_Collision_Box& rxShape, const V& xCentre)
	{
		Body* px = MakeBody(TEST_BODY_DYNAMIC, rxShape, xCentre);
		px->SetFlags(Body::kuFlagActor | Body::kuFlagAxiallyAligned, true);
		px->m_fFriction = 0.0f;
		return px;
	}
	// One fixed step of the actor as the world runs it: gravity into the jump velocity, then the move.
	static void Move(Body* px, bool bFirstOfFrame = true)
	{
		Kelvo_Physics_System::s_bFirstUpdateThisFrame = bFirstOfFrame;
		if (px->m_bFeelsGravity)
			px->m_xJumpVelocity += px->GetGravityDirection() * (10.0f * Kelvo_Physics_System::GetTimeSlice());
		px->MoveActor();
		Kelvo_Physics_System::s_bFirstUpdateThisFrame = false;
	}
	static u32 CountEnvironmentReports(const Body* px)
	{
		u32 uCount = 0;
		for (const Kelvo_Physics_EnvironmentCollisionReport* pxReport = px->m_pxEnvironmentCollisionReports; pxReport;
			 pxReport = pxReport->m_pxNextReport)
			++uCount;
		return uCount;
	}

	Test_StaticWorld m_xWorld;
	const Kelvo_Collision_Box m_xShape = Box(0.5f, 1.0f, 0.5f);
};

struct MoveCase
{
	const char* m_szName;
	std::function<void(Writer&)> m_fnWorld;
	COLLISION_PROXY m_eProxy;
	V m_xStart;
	V m_xForceEffect;
	V m_xJumpVelocity; // before the step's gravity
	bool m_bFeelsGravity;
	u32 m_uFlagsOn, m_uFlagsOff;
	V m_xEnd;
	bool m_bFloor, m_bHit;
	V m_xJumpVelocityAfter;
};

void Floor(Writer& w) { w.AddFloor(-10, 10, -10, 10, 0.0f); }
void StepFloor(Writer& w) { w.AddFloor(-10, 10, -10, 10, 0.0f, kusStepFlag); }
// Faces -Z at z = 1, from far above to far below the actor.
void Wall(Writer& w) { w.AddWall(-10, 1, 10, 1, -10, 10); }
void StepFace(Writer& w) { w.AddWall(-10, 1, 10, 1, -10, 10, kusStepFlag); }
// Rising towards +Z from y = 0 at z = 0 at 60 degrees: its front faces up and back, along
// (0, -1/2, -sqrt 3 / 2).
void Ramp(Writer& w) { w.AddRamp(-10, 10, 0, 2, 0.0f, -2.0f * kfTan60); }
// A block whose top, 1 above the ground, ends in a convex edge along X at z = 0.
void Block(Writer& w) { w.AddStep(-10, 10, 0, 5, -1.0f, 0.0f); }
// A 45-degree slope carrying the step flag, rising towards +Z to its top edge along X at z = 0,
// y = 0, with nothing beyond it.
void SlopeEdge(Writer& w) { w.AddRamp(-10, 10, -2, 0, 2.0f, 0.0f, kusStepFlag); }

// 45 degrees into the wall from a gap of 0.1, 0.3 asked: the wall is met 0.1 sqrt 2 along the path
// and the box stops 0.005 short of it. The direction left, (1, 0, 1 - 1.01) / sqrt 2, has length
// L; a super-slidy actor goes on by the whole distance left, another by that distance times L.
V AlongTheWall(bool bSuperSlidy)
{
	const f32 fFirst = 0.1f * kfRoot2 - 0.005f;
	const V xHit(fFirst / kfRoot2, -1.5f, 0.4f + fFirst / kfRoot2);
	V u(1.0f, 0.0f, -0.01f);
	const f32 L = u.Magnitude() / kfRoot2;
	u.Normalise();
	return xHit + u * ((0.3f - fFirst) * (bSuperSlidy ? 1.0f : L));
}

// 0.4 towards +Z into the ramp, from (0, -1.2, -0.6): the front bottom edge of the box, at
// (z, y) = (-0.1, -0.2), lies 0.1 + 0.1 sqrt 3 / 2 from the ramp's plane and closes on it at
// sqrt 3 / 2 per unit moved.
const f32 kfToRamp = (0.1f + 0.05f * kfTan60) / (0.5f * kfTan60) - 0.005f;
V UpTheRamp()
{
	const V n(0.0f, -0.5f, -0.5f * kfTan60);
	V u = V(0, 0, 1) + n * (0.5f * kfTan60 * 1.01f);
	u.Normalise();
	return V(0.0f, -1.2f, -0.6f + kfToRamp) + u * (0.4f - kfToRamp);
}

// Straight at the wall carrying the step flag from a gap of 0.05, 0.1 asked: stopped 0.005 short,
// the direction becomes (0, -30, 1) less 1.01 times its part into the face, nearly straight up, and
// keeps the whole 0.055 left.
V UpTheStepFace()
{
	const f32 fLength = std::sqrt(900.0001f);
	return V(0.0f, -1.5f - 0.055f * 30.0f / fLength, 0.495f - 0.055f * 0.01f / fLength);
}

// The sphere of radius 1, centred fOffset in front of the block's edge and falling 0.604, meets the
// edge when its centre is 1 from it: the normal N runs from the edge to the centre. Within 10
// degrees of straight up the edge is floor and the move ends; otherwise the direction left is
// (0, 1, 0) + N q 1.01 with q = -N.y, and the whole distance left is made along it.
V OntoTheEdge(f32 fOffset, bool bFloor)
{
	const f32 fUp = std::sqrt(1.0f - fOffset * fOffset);
	const f32 fFirst = (-1.0f - fUp) - (-2.2f) - 0.005f;
	const V xStop(0.0f, -2.2f + fFirst, fOffset);
	if (bFloor)
		return xStop;
	const V N(0.0f, -fUp, fOffset);
	V u = V(0, 1, 0) + N * (fUp * 1.01f);
	u.Normalise();
	return xStop + u * (0.604f - fFirst);
}

// (0.2, 0.4, 0) asked, 0.2 above a floor (or above the top edge of the slope): met after
// 0.2 / (0.4 / |D|) along the path, stopped 0.005 short. Floor either way (straight up); the
// direction left is (0.2, 0.4 - 0.404, 0) / |D|, and an actor that is not super slidy keeps the
// distance left times its length unless the hit carries the step flag.
V SidewaysOntoFloor(bool bStep)
{
	const V D(0.2f, 0.4f, 0.0f);
	const f32 fLength = D.Magnitude();
	const f32 fFirst = 0.2f * fLength / 0.4f - 0.005f;
	const V xStop = V(0, -1.2f, 0.3f) + D * (fFirst / fLength);
	V u(0.2f, 0.4f - 0.404f, 0.0f);
	const f32 m = u.NormaliseReturningMagnitude() / fLength;
	return xStop + u * ((fLength - fFirst) * (bStep ? 1.0f : m));
}

const V kxZero(0.0f, 0.0f, 0.0f);
const V kxGravityStep(0.0f, 0.2f, 0.0f); // the jump velocity one step of gravity gives
const V kxLanding(0.0f, 30.2f, 0.0f);	 // a fall's jump velocity after one more step of gravity
const COLLISION_PROXY kxBox = COLLISION_PROXY_OBB;
const COLLISION_PROXY kxSphere = COLLISION_PROXY_SPHERE;

TEST_F(Kelvo_Physics_MoveActor, CasesOverHandBuiltWorlds)
{
	const u32 kuSlidy = Body::kuFlagActor_SuperSlidy;
	const u32 kuSteepIsWall = Body::kuFlagActor_TreatSteepSlopesAsVertical;
	const MoveCase axCases[] = {
		// Falling 0.604 onto the floor 0.5 below: it stops 0.005 short, on the floor.
		{"falls onto the floor", Floor, kxBox, V(0, -1.5f, 0), kxZero, V(0, 30, 0), true, 0, 0, V(0, -1.005f, 0), true,
		 true, kxZero},
		// Standing with no motion asked: the gravity step 10 x 0.02 x 0.02 = 0.004 meets nothing
		// within 0.005, so the whole of it is made and nothing is hit.
		{"stands 0.005 above the floor", Floor, kxBox, V(0, -1.005f, 0), kxZero, kxZero, true, 0, 0, V(0, -1.001f, 0),
		 false, false, kxGravityStep},
		// From 0.001 the floor is met at a quarter of 0.004: 0.001 - 0.005 allows nothing.
		{"stands 0.001 above the floor", Floor, kxBox, V(0, -1.001f, 0), kxZero, kxZero, true, 0, 0, V(0, -1.001f, 0),
		 true, true, kxZero},
		// A sphere of radius 1 (the box's largest half extent) stops 0.005 short as the box does.
		{"a sphere falls onto the floor", Floor, kxSphere, V(0, -1.5f, 0), kxZero, V(0, 30, 0), true, 0, 0,
		 V(0, -1.005f, 0), true, true, kxZero},
		{"45 degrees into a wall, super slidy", Wall, kxBox, V(0, -1.5f, 0.4f), V(0.3f / kfRoot2, 0, 0.3f / kfRoot2),
		 kxZero, false, kuSlidy, 0, AlongTheWall(true), false, true, kxZero},
		{"45 degrees into a wall, not super slidy", Wall, kxBox, V(0, -1.5f, 0.4f),
		 V(0.3f / kfRoot2, 0, 0.3f / kfRoot2), kxZero, false, 0, kuSlidy, AlongTheWall(false), false, true, kxZero},
		// Straight into a wall: nothing is left of the direction, (0, 0, 1 - 1.01).
		{"straight into a wall", Wall, kxBox, V(0, -1.5f, 0.45f), V(0, 0, 0.1f), kxZero, false, 0, 0,
		 V(0, -1.5f, 0.495f), false, true, kxZero},
		// The same face with the step flag is floor and is climbed.
		{"straight into a step face", StepFace, kxBox, V(0, -1.5f, 0.45f), V(0, 0, 0.1f), kxZero, false, 0, 0,
		 UpTheStepFace(), true, true, kxZero},
		// A 60-degree slope is not floor (n.g = -0.5): the actor is turned up along it...
		{"up a 60-degree ramp", Ramp, kxBox, V(0, -1.2f, -0.6f), V(0, 0, 0.4f), kxZero, false, 0, kuSteepIsWall,
		 UpTheRamp(), false, true, kxZero},
		// ...or, treating steep slopes as walls, stopped: the direction loses its part into the
		// slope's sideways normal (0, 0, -1), which leaves (0, 0, -0.01).
		{"up a 60-degree ramp that counts as a wall", Ramp, kxBox, V(0, -1.2f, -0.6f), V(0, 0, 0.4f), kxZero, false,
		 kuSteepIsWall, 0, V(0, -1.2f, -0.6f + kfToRamp), false, true, kxZero},
		// An edge is floor only within 10 degrees of straight up: at 5.7 degrees it is...
		{"a sphere lands on an edge", Block, kxSphere, V(0, -2.2f, -0.1f), kxZero, V(0, 30, 0), true, 0, 0,
		 OntoTheEdge(-0.1f, true), true, true, kxZero},
		// ...at 30 degrees it is not (a face would be), and the sphere rolls off it.
		{"a sphere slips off an edge", Block, kxSphere, V(0, -2.2f, -0.5f), kxZero, V(0, 30, 0), true, 0, 0,
		 OntoTheEdge(-0.5f, false), false, true, kxLanding},
		// A floor carrying the step flag keeps the whole distance left after the deflection...
		{"sideways onto a step floor", StepFloor, kxBox, V(0, -1.2f, 0.3f), V(0.2f, 0.4f, 0), kxZero, false, 0, kuSlidy,
		 SidewaysOntoFloor(true), true, true, kxZero},
		// ...but a box that touches a single edge never takes the step flag from it.
		{"sideways onto a step-flagged edge", SlopeEdge, kxBox, V(0, -1.2f, 0.3f), V(0.2f, 0.4f, 0), kxZero, false, 0,
		 kuSlidy, SidewaysOntoFloor(false), true, true, kxZero},
		// Overlapping the floor by 0.002 at the start: not swept, pushed out by the overlap...
		{"starts 0.002 inside the floor", Floor, kxBox, V(0, -0.998f, 0), kxZero, kxZero, true, 0, 0, V(0, -1.0f, 0),
		 false, true, kxZero},
		// ...but 0.01 inside, left where it is; either way it falls no further.
		{"starts 0.01 inside the floor", Floor, kxBox, V(0, -0.99f, 0), kxZero, V(0, 5, 0), true, 0, 0, V(0, -0.99f, 0),
		 false, true, kxZero},
	};
	for (const MoveCase& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		Writer xWriter;
		c.m_fnWorld(xWriter);
		ASSERT_TRUE(m_xWorld.Load(xWriter));
		Body* px = MakeActor(m_xShape, c.m_xStart);
		px->m_eCollisionProxy = c.m_eProxy;
		px->m_bFeelsGravity = c.m_bFeelsGravity;
		px->SetFlags(c.m_uFlagsOn, true);
		px->SetFlags(c.m_uFlagsOff, false);
		px->m_xForceEffect = c.m_xForceEffect;
		px->m_xJumpVelocity = c.m_xJumpVelocity;
		Move(px);
		EXPECT_TRUE(Test_Near(px->m_xCentreOfMass, c.m_xEnd, 2e-5f));
		EXPECT_EQ(px->m_bIsInContactWithFloor, c.m_bFloor);
		EXPECT_EQ(px->m_bHasHitSomething, c.m_bHit);
		EXPECT_TRUE(Test_Near(px->m_xJumpVelocity, c.m_xJumpVelocityAfter));
		EXPECT_TRUE(Test_Near(px->m_xLinearVelocity, c.m_xEnd - c.m_xStart, 2e-5f));
		EXPECT_TRUE(Test_Near(px->GetRenderingPosition(), c.m_xEnd, 2e-5f)) << "the instance follows";
		EXPECT_TRUE(px->m_xBoundingBox.Contains(c.m_xEnd.ToVector3()));
		Body::Destroy(px->m_iHandle);
	}
}
// Every world face met at one time of impact is a hit of its own (each gets a report), up to eight.
TEST_F(Kelvo_Physics_MoveActor, FacesMetAtOneTimeAreAllKeptUpToEight)
{
	struct Case
	{
		const char* m_szName;
		f32 m_fQuadSize;
		u32 m_uReports;
	};
	// Under the box's 1 x 1 footprint: one 2 x 2 quad (two triangles), or quads of 0.25 (32 and more
	// triangles).
	const Case axCases[] = {{"two triangles", 2.0f, 2}, {"many triangles", 0.25f, 8}};
	for (const Case& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		Writer xWriter;
		for (f32 x = -1.0f; x < 1.0f; x += c.m_fQuadSize)
			for (f32 z = -1.0f; z < 1.0f; z += c.m_fQuadSize)
				xWriter.AddFloor(x, x + c.m_fQuadSize, z, z + c.m_fQuadSize, 0.0f);
		ASSERT_TRUE(m_xWorld.Load(xWriter));
		Body* px = MakeActor(m_xShape, V(0.1f, -1.5f, 0.1f));
		px->m_bReportEnvironmentCollisions = true;
		px->m_xJumpVelocity.Set(0, 30, 0);
		Move(px);
		EXPECT_NEAR(px->m_xCentreOfMass.m_fY, -1.005f, 1e-5f);
		EXPECT_EQ(CountEnvironmentReports(px), c.m_uReports);
		Body::Destroy(px->m_iHandle);
	}
}

// Less than 1e-5 asked: nothing is swept and the call ends after the rest-frame carry, the linear
// velocity the displacement asked and the collision test box as it was.
TEST_F(Kelvo_Physics_MoveActor, ATinyDisplacementIsNotMoved)
{
	Writer xWriter;
	Floor(xWriter);
	ASSERT_TRUE(m_xWorld.Load(xWriter));
	Body* px = MakeActor(m_xShape, V(0, -1.5f, 0));
	px->m_bFeelsGravity = false;
	px->m_xForceEffect.Set(5e-6f, 0, 0);
	const Kelvo_Bounding_Box xMarker(-7, 7, -7, 7, -7, 7);
	px->m_xBoundingBox = xMarker;
	Move(px);
	EXPECT_EQ(px->m_xCentreOfMass, V(0, -1.5f, 0));
	EXPECT_EQ(px->m_xLinearVelocity, V(5e-6f, 0, 0));
	EXPECT_TRUE(Test_Near(px->m_xBoundingBox, xMarker, 0.0f));
	EXPECT_FALSE(px->m_bHasHitSomething);
}

// Falling into a V-shaped groove of two 60-degree slopes narrower than the box: each sweep is turned
// down along one slope into the other, which it already touches, so nothing more is ever made; the
// eleventh sweep is not tried and the jump velocity goes, though neither slope is floor.
TEST_F(Kelvo_Physics_MoveActor, AMoveNotResolvedInTenSweepsClearsTheJumpVelocity)
{
	Writer xWriter;
	xWriter.AddRamp(-10, 10, -2, 0, -2.0f * kfTan60, 0.0f);
	xWriter.AddRamp(-10, 10, 0, 2, 0.0f, -2.0f * kfTan60);
	ASSERT_TRUE(m_xWorld.Load(xWriter));
	Body* px = MakeActor(m_xShape, V(0, -2.5f, 0));
	px->m_xJumpVelocity.Set(0, 50, 0);
	Move(px);
	// The bottom corners, 0.5 to either side, meet the slopes 0.5 tan 60 above the groove.
	EXPECT_NEAR(px->m_xCentreOfMass.m_fY, -0.5f * kfTan60 - 1.0f - 0.005f, 1e-5f);
	EXPECT_FALSE(px->m_bIsInContactWithFloor);
	EXPECT_EQ(px->m_xJumpVelocity, kxZero);
}

// A vehicle actor ends its move by settling: probed 0.1 into the ground at 0.005 a step, answered,
// lifted back to 0.001 above where the sweep left it, its spin about gravity dropped and the rest
// turning it once more and decaying by 0.6.
TEST_F(Kelvo_Physics_MoveActor, AVehicleActorSettlesAndItsSpinDecays)
{
	Writer xWriter;
	Floor(xWriter);
	ASSERT_TRUE(m_xWorld.Load(xWriter));
	struct Case
	{
		const char* m_szName;
		f32 m_fStartY, m_fSweptY;
		V m_xSpin;
		f32 m_fProbeSpeedLeft; // along gravity, after the responses
	};
	// In the air the probe meets nothing. 0.001 above the floor the sweep allows nothing; spinning
	// about gravity alone, every bottom corner meets the floor at the probe's 0.005, below the bounce
	// threshold, which the responses take away entirely.
	const Case axCases[] = {{"in the air", -3.0f, -2.996f, V(0.1f, 0.3f, 0.0f), 0.005f},
							{"on the floor", -1.001f, -1.001f, V(0.0f, 0.3f, 0.0f), 0.0f}};
	for (const Case& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		Body* px = MakeActor(m_xShape, V(0, c.m_fStartY, 0));
		px->SetFlags(Body::kuFlagAxiallyAligned, false);
		px->SetFlags(Body::kuFlagActor_MoveAsVehicle, true);
		px->m_xAngularVelocity = c.m_xSpin;
		Move(px);
		EXPECT_NEAR(px->m_xCentreOfMass.m_fY, c.m_fSweptY - 0.001f, 1e-5f);
		EXPECT_NEAR(px->m_xLinearVelocity.m_fY, c.m_fProbeSpeedLeft, 1e-5f);
		// The spin about gravity is gone before the decay; what is left turned the body by its
		// length less 1e-4 times max(hx, hz), when that is above 0.
		const V xSpin = px->m_xAngularVelocity / 0.6f;
		EXPECT_NEAR(xSpin.m_fY, 0.0f, 1e-6f);
		V w = xSpin;
		const f32 s = w.NormaliseReturningMagnitude() - 1e-4f * 0.5f;
		Kelvo_AMatrix3x3 R, xTilde;
		R.Identity();
		if (s > 0.0f)
		{
			xTilde.Tilde(w * s);
			R.Add(xTilde * R);
			R.Orthogonalise();
		}
		EXPECT_TRUE(Test_Near(px->m_xInstanceOrientation, R, 1e-5f));
		if (c.m_fProbeSpeedLeft > 0.0f)
		{
			EXPECT_TRUE(Test_Near(px->m_xAngularVelocity, V(0.06f, 0, 0), 1e-6f)) << "nothing touched";
		}
		Body::Destroy(px->m_iHandle);
	}
}
// A rest frame carries the actor before it is swept: the sweep, and the world it is swept against,
// start from where it was carried to, not from where the last step left it.
TEST_F(Kelvo_Physics_MoveActor, TheSweepStartsWhereTheRestFrameCarriedTheActor)
{
	Writer xWriter;
	xWriter.AddWall(1.6f, 10, 1.6f, -10, -10, 10); // faces -X at x = 1.6
	ASSERT_TRUE(m_xWorld.Load(xWriter));
	Body* px = MakeActor(m_xShape, V(0, -1.5f, 0));
	px->m_bFeelsGravity = false;
	px->m_xForceEffect.Set(0.01f, 0, 0);
	Move(px); // the cache now holds the world around x = 0 only
	const Kelvo_Collision_Box xPlatformShape = Box(2.0f, 0.1f, 2.0f);
	Body* pxPlatform = MakeBody(TEST_BODY_EXTERNAL, xPlatformShape, V(0, 0, 0));
	pxPlatform->SetUseAsRestFrame(true);
	px->LinkToRestFrame(pxPlatform->m_pxRestFrame);
	pxPlatform->SetPosition(V(1.0f, 0, 0));
	Kelvo_Physics_RestFrame::UpdateAll();

	px->m_xForceEffect.Set(0.1f, 0, 0);
	Move(px);
	// Carried to x = 1.01, its face at 1.51, it meets the wall 0.09 on and stops 0.005 short.
	EXPECT_NEAR(px->m_xCentreOfMass.m_fX, 1.6f - 0.5f - 0.005f, 1e-5f);
	EXPECT_EQ(px->m_pxRestFrame, nullptr) << "unlinked once carried";
}
// Landing on a platform that owns a rest frame links the actor to it; a world face met later in
// the same move unlinks it. The platform, an externally controlled body, is put in the broadphase
// as the world step puts it.
TEST_F(Kelvo_Physics_MoveActor, LandingOnAPlatformLinksAndAWorldFaceUnlinks)
{
	for (const bool bWall : {false, true})
	{
		SCOPED_TRACE(bWall ? "a wall beyond" : "nothing beyond");
		Writer xWriter;
		xWriter.AddWall(1.6f, 10, 1.6f, -10, -10, bWall ? 10.0f : -9.0f); // faces -X at x = 1.6
		ASSERT_TRUE(m_xWorld.Load(xWriter));
		const Kelvo_Collision_Box xDeck = Box(2.0f, 0.1f, 2.0f);
		Body* pxPlatform = MakeBody(TEST_BODY_EXTERNAL, xDeck, V(0, 0, 0));
		pxPlatform->SetUseAsRestFrame(true);
		Kelvo_Physics_Broadphase_System::AddObjectToDynamicBroadphase(pxPlatform, false, true);
		// 0.1 above the deck, asked for (1.5, 0.2, 0): it lands 0.745 along, is turned along the
		// deck, and has 0.76 left, enough to reach the wall.
		Body* px = MakeActor(m_xShape, V(0, -1.2f, 0));
		px->m_bFeelsGravity = false;
		px->m_xForceEffect.Set(1.5f, 0.2f, 0);
		Move(px);
		const f32 fGap = -0.1f - (px->m_xCentreOfMass.m_fY + 1.0f);
		EXPECT_GT(fGap, 0.0f) << "landed on the deck";
		EXPECT_LT(fGap, 0.005f);
		EXPECT_TRUE(px->m_bIsInContactWithFloor);
		EXPECT_EQ(px->m_pxRestFrame, bWall ? nullptr : pxPlatform->m_pxRestFrame);
		if (bWall)
		{
			EXPECT_NEAR(px->m_xCentreOfMass.m_fX, 1.6f - 0.5f - 0.005f, 1e-4f);
		}
		Kelvo_Physics_Broadphase_System::Reset();
		Body::Destroy(px->m_iHandle);
		Body::Destroy(pxPlatform->m_iHandle);
	}
}

// An actor landing on a body that sheds actors is sent off sideways, away from the body's centre,
// and is not on floor there.
TEST_F(Kelvo_Physics_MoveActor, ABodyThatShedsActorsSendsThemOffSideways)
{
	Writer xWriter;
	xWriter.AddFloor(-10, 10, -10, 10, 5.0f); // far below: the cache has something to hold
	ASSERT_TRUE(m_xWorld.Load(xWriter));
	const Kelvo_Collision_Box xBlock = Box(1.0f, 0.1f, 1.0f);
	Body* pxBlock = MakeBody(TEST_BODY_STATIC, xBlock, V(0, 0, 0));
	pxBlock->m_bActorsSlideOffMe = true;
	Kelvo_Physics_Broadphase_System::AddObjectToStaticBroadphase(pxBlock, false, true);
	// Falling 0.3 a step onto the block's top 0.2 below, 0.5 off its centre along +X.
	Body* px = MakeActor(m_xShape, V(0.5f, -1.3f, 0));
	px->m_bFeelsGravity = false;
	px->m_xJumpVelocity.Set(0, 15, 0);
	Move(px);
	// Stopped 0.005 short, then the 0.105 left goes along +X.
	EXPECT_TRUE(Test_Near(px->m_xCentreOfMass, V(0.5f + 0.105f, -1.105f, 0), 1e-5f));
	EXPECT_FALSE(px->m_bIsInContactWithFloor);
	EXPECT_TRUE(px->m_bHasHitAnObject);
	EXPECT_TRUE(pxBlock->m_bHasHitAnObject);
}
} // namespace
