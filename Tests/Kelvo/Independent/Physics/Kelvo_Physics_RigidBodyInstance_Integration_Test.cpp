// One step of a free body: drag, the step's velocity change, the answers to last step's contacts,
// the swept guard against the static world, the move and the turn.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_RigidBodies.h"
#include "Tests/Support/Test_StaticWorld.h"

namespace
{
// Steps cubes one MoveBase at a time and compares pose, velocities and flags with values worked
// out by hand. Velocities are displacements per step, so a body moves by its velocity as it
// stands, with no time factor. Drag acts before the move, which is why the expected positions use
// the decayed speed. A test sets velocities or m_xForceEffect first, then calls MoveBase; a static
// world or last step's contact must also be in place before that call.
typedef Kelvo_AVector3 V;
typedef Kelvo_Physics_RigidBodyInstance Body;

class Kelvo_Physics_RigidBodyInstance_Integration : public Test_RigidBodies
{
protected:
	// Wakes the body at once, so that the MoveBase that follows acts on one that is awake.
	Body* Cube(const V& xPosition)
	{
		Body* px = MakeBody(TEST_BODY_DYNAMIC, m_xCube, xPosition);
		px->WakeUp();
		return px;
	}

	const Kelvo_Collision_Box m_xCube = Box(0.5f, 0.5f, 0.5f);
};

TEST_F(Kelvo_Physics_RigidBodyInstance_Integration, DragDecaysTheVelocitiesOfABodyLeftToItself)
{
	Body* pxStill = Cube(V(1, 2, 3));
	pxStill->MoveBase();
	EXPECT_EQ(pxStill->m_xCentreOfMass, V(1, 2, 3));
	// The tolerance is zero: a body at rest must not drift at all, not even by rounding.
	EXPECT_TRUE(Test_Near(pxStill->m_xInstanceOrientation, Kelvo_Maths::IdentityAMatrix3x3, 0.0f));

	Body* px = Cube(V(0, 0, 0));
	px->m_xLinearVelocity = V(0.1f, 0, 0);
	px->m_xAngularVelocity = V(0, 0.01f, 0);
	f32 fSpeed = 0.1f, fSpin = 0.01f, x = 0.0f;
	for (int i = 0; i < 5; ++i)
	{
		px->MoveBase();
		// Decayed before it is added to x, as in the body. The first step leaves a speed of 0.0999
		// and moves the same 0.0999; the second adds 0.0998001, giving 0.1997001.
		fSpeed *= 0.999f;
		fSpin *= 0.99f;
		x += fSpeed;
		EXPECT_FLOAT_EQ(px->m_xLinearVelocity.m_fX, fSpeed);
		EXPECT_FLOAT_EQ(px->m_xAngularVelocity.m_fY, fSpin);
		EXPECT_FLOAT_EQ(px->m_xCentreOfMass.m_fX, x);
	}
	EXPECT_FLOAT_EQ(px->m_xPreviousCentreOfMass.m_fX, x - fSpeed);
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Integration, AFastBodyStopsJustPastWhereItsSphereMeetsAWallAndKeepsItsSpeed)
{
	Test_StaticWorld xWorld;
	Tool_PhysicsEnvironmentWriter xWriter;
	xWriter.AddWall(1.0f, 2, 1.0f, -2, -2.0f, 2.0f); // x = 1, facing -X
	ASSERT_TRUE(xWorld.Load(xWriter));
	Body* px = Cube(V(0, 0, 0.3f));
	px->m_xLinearVelocity = V(1.0f, 0, 0); // more than the smallest half extent per step
	px->MoveBase();
	// The sphere of half the smallest half extent (0.25) may go 0.75 less the sweep's back-off
	// 0.005; the body goes 0.01 further.
	EXPECT_NEAR(px->m_xCentreOfMass.m_fX, 0.755f, 1e-5f);
	// The guard limits the centre, not the faces: at 0.755 the cube's front face lies at 1.255,
	// beyond the wall at x = 1.
	EXPECT_TRUE(px->m_bHasHitSomething);
	EXPECT_EQ(px->m_xLinearVelocity, V(0.999f, 0, 0)) << "drag, but no shortening";

	Body* pxSlow = Cube(V(0, 0, -0.3f));
	pxSlow->m_xLinearVelocity = V(0.4f, 0, 0); // within the smallest half extent: no sweep
	pxSlow->MoveBase();
	EXPECT_FLOAT_EQ(pxSlow->m_xCentreOfMass.m_fX, 0.4f * 0.999f);
	EXPECT_FALSE(pxSlow->m_bHasHitSomething);
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Integration, LastStepsFloorContactMarksTheFloorOnlyWhileTheBodyPressesIntoIt)
{
	const struct
	{
		// Sign convention of the cases: +Y is down, so (0, -1, 0) faces up. A velocity of 0.05
		// along Y gives -0.05 along that normal, an approach; -0.05 gives a separation. On the
		// slope the approach is 0.05 x 0.5 = 0.025, yet its normal is too far from straight up to
		// be floor.
		const char* m_szName;
		V m_xNormal;
		f32 m_fVelocityY;
		bool m_bFloor;
	} axCases[] = {
		{"pressing down on a floor", V(0, -1, 0), 0.05f, true},
		{"rising off it", V(0, -1, 0), -0.05f, false},
		{"pressing into a 60 degree slope", V(0, -0.5f, 0.8660254f), 0.05f, false},
	};
	for (const auto& rxCase : axCases)
	{
		Body* px = Cube(V(0, 0, 0));
		px->m_fFriction = 0.0f;
		px->m_xForceEffect = V(0, rxCase.m_fVelocityY, 0);
		px->AddContactPosition(V(0, 0.5f, 0), rxCase.m_xNormal, 0.0f);
		// Cleared after the contact is added, so that a true afterwards can only come from
		// MoveBase answering it.
		px->m_bIsInContactWithFloor = false;
		px->MoveBase();
		EXPECT_EQ(px->m_bIsInContactWithFloor, rxCase.m_bFloor) << rxCase.m_szName;
		// Answered before the move, without bounce: the point no longer approaches.
		const V xPointVelocity = px->m_xLinearVelocity + (px->m_xAngularVelocity ^ V(0, 0.5f, 0));
		EXPECT_GE(xPointVelocity * rxCase.m_xNormal, -1e-6f) << rxCase.m_szName;
		// The upper bound rules out a bounce: the point may leave no faster than the 0.05 of the
		// body that was already rising.
		EXPECT_LE(xPointVelocity * rxCase.m_xNormal, 0.05f) << rxCase.m_szName;
		Body::Destroy(px->m_iHandle);
	}
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Integration, ASpinningBodyStaysOrthonormalAndKeepsItsTurnedYAxis)
{
	Body* px = Cube(V(0, 0, 0));
	// A factor of 1 keeps the spin whole. At 0.99 a step, about 5 % would be left after 300 steps
	// and the late steps would hardly test the turn.
	px->m_fAngularDrag = 1.0f;
	px->m_xAngularVelocity = V(0.03f, 0.05f, -0.02f);
	for (int i = 0; i < 300; ++i)
	{
		const V w = px->m_xAngularVelocity;
		// First-order turn, y + w x y. From the identity the first step gives (0.02, 1, 0.03),
		// slightly too long, hence the normalising. Making the matrix orthonormal must correct the
		// other axes around this one, or the directions would differ.
		V xY = px->m_xInstanceOrientation.m_xCol2 + (w ^ px->m_xInstanceOrientation.m_xCol2);
		xY.Normalise();
		px->MoveBase();
		ASSERT_TRUE(Test_Near(px->m_xInstanceOrientation.m_xCol2, xY, 1e-6f)) << "step " << i;
	}
	Kelvo_Matrix_3x3 xTurned;
	px->m_xInstanceOrientation.ToMat3(xTurned);
	EXPECT_TRUE(Test_IsRotation(xTurned));
	EXPECT_FALSE(Test_Near(px->m_xInstanceOrientation, Kelvo_Maths::IdentityAMatrix3x3, 0.1f));
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Integration, AnExternallyControlledBodyOnlyRefreshesItsPreviousPose)
{
	Body* px = MakeBody(TEST_BODY_EXTERNAL, m_xCube, V(0, 0, 0));
	px->SetPosition(V(0, -1, 0));
	// Both would move a simulated body; here they must neither shift the centre nor change each
	// other.
	px->m_xLinearVelocity = V(1, 0, 0);
	px->m_xForceEffect = V(0, 1, 0);
	px->MoveBase();
	EXPECT_EQ(px->m_xCentreOfMass, V(0, -1, 0));
	EXPECT_EQ(px->m_xPreviousCentreOfMass, V(0, 0, 0)) << "left as the placement set it";
	EXPECT_EQ(px->m_xLinearVelocity, V(1, 0, 0));
	for (u32 i = 0; i < 8; ++i)
		EXPECT_EQ(px->m_pxObjectVertexPrevPosition[i], px->m_pxObjectVertexPosition[i]);
	// Only the current pose, y from -1.5 to -0.5: the step drops the old pose that SetPosition had
	// swept into the box.
	EXPECT_TRUE(Test_Near(px->m_xBoundingBox, Kelvo_Bounding_Box(-0.5f, 0.5f, -1.5f, -0.5f, -0.5f, 0.5f)));
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Integration, ConstrainedBodiesAreHeldUprightAsTheyTurn)
{
	Body* px = Cube(V(0, 0, 0));
	px->m_bAxiallyAligned = true;
	px->m_xAngularVelocity = V(0.1f, 0.2f, 0.3f);
	px->MoveBase();
	// Exact identity: even the 0.2 about the vertical Y axis leaves no turn.
	EXPECT_TRUE(Test_Near(px->m_xInstanceOrientation, Kelvo_Maths::IdentityAMatrix3x3, 0.0f));
	// A cube of side 1 and mass 1 has inertia 1/6 about each axis, so the inverse is 6.
	EXPECT_TRUE(Test_Near(px->m_xWorldInvInertiaTensor, Kelvo_AMatrix3x3(V(6, 0, 0), V(0, 6, 0), V(0, 0, 6))));
}
} // namespace
