// Orientation constraints, sleep and wake, the collision-test box, the projection on an axis and
// the ignore switch.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Physics/Kelvo_Physics_ContactCluster.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RestFrame.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_Physics.h"
#include "Tests/Support/Test_RigidBodies.h"

namespace
{
// Sets a body's motion, orientation or flags directly and calls the one method that reacts to
// them, without running the simulation. The sleep tests feed CheckSleepStatus small displacements
// and turns and watch the still time, which must reach one second before a dynamic body sleeps.
// The orientation tests write a tilted matrix, apply the constraints and compare tilt and heading.
// The rest check the swept box, the projection on an axis and what SetIgnore drops. Several tests
// write the static flags of the physics system, so each sets the value it needs first.
typedef Kelvo_AVector3 V;
typedef Kelvo_Physics_RigidBodyInstance Body;

class Kelvo_Physics_RigidBodyInstance_Sleep : public Test_RigidBodies
{
protected:
	Body* Cube()
	{
		Body* px = MakeBody(TEST_BODY_DYNAMIC, m_xCube, V(0, 0, 0));
		px->WakeUp();
		return px;
	}
	// Moves the body by d and gives it the angular speed w, then checks its sleep.
	static void StillStep(Body* px, f32 d, f32 w)
	{
		// The previous centre has to be saved before the move, since the displacement between the
		// two centres is what counts as motion. The linear velocity is left as it was.
		px->m_xPreviousCentreOfMass = px->m_xCentreOfMass;
		px->m_xCentreOfMass += V(d, 0, 0);
		px->m_xAngularVelocity = V(0, w, 0);
		px->CheckSleepStatus();
	}
	// The turn about a unit axis by an angle, as a column matrix.
	static Kelvo_AMatrix3x3 Turn(const V& xAxis, f32 fRadians)
	{
		Kelvo_Quat q;
		q.FromRotation(fRadians, xAxis.ToVector3());
		Kelvo_AMatrix3x3 M;
		q.ToMatrix(M);
		return M;
	}
	// The angle between the body's Y axis and the world's.
	static f32 Tilt(const Kelvo_AMatrix3x3& M) { return std::acos(std::fmin(1.0f, M.m_xCol2.m_fY)); }

	const Kelvo_Collision_Box m_xCube = Box(0.5f, 0.5f, 0.5f);
};

TEST_F(Kelvo_Physics_RigidBodyInstance_Sleep, ABodyStillForASecondFallsAsleepAndDropsItsState)
{
	Body* px = Cube();
	px->m_xLinearVelocity = V(0.001f, 0, 0);
	px->m_xJumpVelocity = V(0, 1, 0);
	px->AddContactPosition(V(0, 0.5f, 0), V(0, -1, 0), 0.0f);
	px->m_bReportObjectCollisions = true;
	// The body is reported against itself simply to give it a report that falling asleep must
	// drop.
	px->AddObjectCollisionReport(px);
	ASSERT_NE(px->m_pxObjectCollisionReports, nullptr);
	// The still time grows by 0.02 a step; the body sleeps in the step where it first reaches 1.
	int iSteps = 0;
	// Adding the step time in floats, as the body does, picks up the same rounding. Dividing 1 by
	// 0.02 could be one step out.
	for (f32 fStill = 0.0f; fStill < 1.0f; fStill += Kelvo_Physics_System::s_fPhysicsTime)
		++iSteps;
	for (int i = 1; i < iSteps; ++i)
	{
		StillStep(px, 0.004f, 0.04f);
		ASSERT_FALSE(px->m_bAsleep) << "step " << i;
	}
	StillStep(px, 0.004f, 0.04f);
	EXPECT_TRUE(px->m_bAsleep);
	EXPECT_EQ(px->m_xLinearVelocity, V(0, 0, 0));
	EXPECT_EQ(px->m_xAngularVelocity, V(0, 0, 0));
	EXPECT_EQ(px->m_xJumpVelocity, V(0, 0, 0));
	EXPECT_EQ(px->m_xContactClusterList.GetFirstCluster(), nullptr);
	EXPECT_EQ(px->m_pxObjectCollisionReports, nullptr);
	// The timer is compared exactly with its value at falling asleep, so even one more step added
	// to it would fail.
	const f32 fStill = px->m_fTimeMotionless;
	px->CheckSleepStatus();
	EXPECT_EQ(px->m_fTimeMotionless, fStill) << "a sleeping body is left alone";
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Sleep, MovingOrTurningAtTheThresholdRestartsTheStillTime)
{
	const struct
	{
		const char* m_szName;
		f32 m_fMove, m_fTurn;
		bool m_bStill;
	} axCases[] = {
		{"below both", 0.0049f, 0.0499f, true},
		{"moving 0.005", 0.005f, 0.0f, false},
		{"turning 0.05", 0.0f, 0.05f, false},
	};
	for (const auto& rxCase : axCases)
	{
		Body* px = Cube();
		px->m_fTimeMotionless = 0.5f;
		// The cube starts at the origin, so the displacement is exactly the given number.
		// Elsewhere rounding could bring 0.005 below the threshold. The limits themselves count as
		// moving: 0.0049 takes the timer from 0.5 to 0.52, while 0.005 sets it to 0.
		StillStep(px, rxCase.m_fMove, rxCase.m_fTurn);
		EXPECT_FLOAT_EQ(px->m_fTimeMotionless, rxCase.m_bStill ? 0.52f : 0.0f) << rxCase.m_szName;
		Body::Destroy(px->m_iHandle);
	}
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Sleep, ARiderOrABodyWithAnAwakePartnerStaysAwakeAndAStaticOneSleepsAtOnce)
{
	Body* pxLift = MakeBody(TEST_BODY_EXTERNAL, m_xCube, V(0, 0, 0));
	// This has to come before the link below, which passes on the lift's rest frame.
	pxLift->SetUseAsRestFrame(true);
	Body* pxRider = Cube();
	pxRider->LinkToRestFrame(pxLift->m_pxRestFrame);
	// Five seconds is far past the one-second limit, so the link to the rest frame is all that
	// keeps the rider awake.
	pxRider->m_fTimeMotionless = 5.0f;
	pxRider->CheckSleepStatus();
	EXPECT_FALSE(pxRider->m_bAsleep);
	EXPECT_FLOAT_EQ(pxRider->m_fTimeMotionless, 5.02f) << "the timer still runs";

	Body* pxPartnered = Cube();
	pxPartnered->m_fTimeMotionless = 5.0f;
	pxPartnered->m_bHasAwakePartner = true;
	pxPartnered->CheckSleepStatus();
	EXPECT_FALSE(pxPartnered->m_bAsleep);
	EXPECT_TRUE(pxPartnered->IsWideAwake());
	// With the partner gone, the still time decides, and it is over five seconds by now. The body
	// is still not asleep, so being wide awake is more than not sleeping.
	pxPartnered->m_bHasAwakePartner = false;
	EXPECT_FALSE(pxPartnered->IsWideAwake()) << "still for over a second";

	Body* pxStatic = MakeBody(TEST_BODY_STATIC, m_xCube, V(3, 0, 0));
	pxStatic->m_bAsleep = false;
	pxStatic->CheckSleepStatus();
	EXPECT_TRUE(pxStatic->m_bAsleep);
	EXPECT_FALSE(pxStatic->IsWideAwake());

	Body* pxSleeper = Cube();
	pxSleeper->m_bAsleep = true;
	pxSleeper->m_fTimeMotionless = 0.3f;
	EXPECT_TRUE(pxSleeper->IsWideAwake()) << "asleep or not, a short still time keeps partners awake";
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Sleep, AnAxisConstraintHoldsTheBodyUpright)
{
	const f32 fDegree = 0.017453292f;
	const V xX(1, 0, 0), xY(0, 1, 0), xZ(0, 0, 1), xDiagonal(0.70710677f, 0, 0.70710677f);
	// In the products below the heading is applied first and the tilt second, about a world axis.
	const Kelvo_AMatrix3x3 xHeading = Turn(xY, 30 * fDegree);
	const struct
	{
		const char* m_szName;
		u32 m_uConstraint;
		Kelvo_AMatrix3x3 m_xBefore;
		// The limit works on the components of the tilt quaternion, at 0.19509, the sine of half
		// of 22.5 degrees. For 40 degrees about X the component is sin 20 = 0.342 and is cut to
		// it. About the diagonal, X and Z each hold 0.242 and are both cut, leaving a length of
		// 0.276 and a tilt of about 32 degrees. At 10 degrees the component is 0.087 and stays.
		f32 m_fTilt; // after, radians
	} axCases[] = {
		{"axially aligned: no turn at all", Body::kuFlagAxiallyAligned, Turn(xX, 0.5f) * xHeading, 0.0f},
		{"locked Y: pitch and roll go", Body::kuFlagLockYAxisToBeVertical, Turn(xX, 0.5f) * xHeading, 0.0f},
		{"self-righting keeps 10 degrees", Body::kuFlagSelfRighting, Turn(xX, 10 * fDegree) * xHeading, 10 * fDegree},
		{"40 degrees about X come back to 22.5", Body::kuFlagSelfRighting, Turn(xX, 40 * fDegree) * xHeading,
		 22.5f * fDegree},
		{"40 about Z likewise", Body::kuFlagSelfRighting, Turn(xZ, 40 * fDegree) * xHeading, 22.5f * fDegree},
		{"40 about the diagonal: about 32, clamped per axis", Body::kuFlagSelfRighting,
		 Turn(xDiagonal, 40 * fDegree) * xHeading, 2.0f * std::asin(0.19509029f * 1.4142135f)},
	};
	for (const auto& rxCase : axCases)
	{
		Body* px = Cube();
		px->SetFlags(rxCase.m_uConstraint, true);
		px->m_xInstanceOrientation = rxCase.m_xBefore;
		px->HandleOrientationConstraints();
		const Kelvo_AMatrix3x3& R = px->m_xInstanceOrientation;
		EXPECT_NEAR(Tilt(R), rxCase.m_fTilt, 2e-4f) << rxCase.m_szName;
		Kelvo_Matrix_3x3 xAfter;
		R.ToMat3(xAfter);
		EXPECT_TRUE(Test_IsRotation(xAfter, 1e-5f)) << rxCase.m_szName;
		// This picks the locked case and the 10 degree one. Axial alignment gives up the heading,
		// and the larger tilts are changed without being stood upright, so their flattened forward
		// axis may shift.
		if (rxCase.m_uConstraint != Body::kuFlagAxiallyAligned && rxCase.m_fTilt < 11 * fDegree)
		{
			// Stood upright, or left as it was, the body faces the way it faced.
			V xBefore(rxCase.m_xBefore.m_xCol3.m_fX, 0, rxCase.m_xBefore.m_xCol3.m_fZ),
				xAfterForward(R.m_xCol3.m_fX, 0, R.m_xCol3.m_fZ);
			// Both forward axes are flattened to the ground and need normalising, as a tilt
			// shortens them. The tilted matrix is the reference, not the heading of 30 degrees: a
			// tilt of 0.5 about X swings the flattened axis to about 33.
			xBefore.Normalise();
			xAfterForward.Normalise();
			EXPECT_TRUE(Test_Near(xAfterForward, xBefore, 1e-5f)) << rxCase.m_szName;
		}
		Body::Destroy(px->m_iHandle);
	}
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Sleep, SelfRightingUndoesTheExcessTiltAboutTheSameAxisKeepingTheHeading)
{
	const f32 fDegree = 0.017453292f;
	const Kelvo_AMatrix3x3 xHeading = Turn(V(0, 1, 0), 70 * fDegree);
	Body* px = Cube();
	px->m_bSelfRighting = true;
	px->m_xInstanceOrientation = Turn(V(1, 0, 0), 40 * fDegree) * xHeading;
	px->HandleOrientationConstraints();
	// The whole matrix is compared, so the 17.5 degrees removed must come off about world X, with
	// the turn of 70 degrees still underneath.
	EXPECT_TRUE(Test_Near(px->m_xInstanceOrientation, Turn(V(1, 0, 0), 22.5f * fDegree) * xHeading, 2e-5f));
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Sleep, ALockedBodyLyingWithItsZAxisVerticalTakesItsHeadingFromItsX)
{
	Body* px = Cube();
	px->m_bLockYAxisToBeVertical = true;
	const f32 c = 0.6f, s = 0.8f;
	// X horizontal at (0.6, 0, 0.8), Z straight down, Y horizontal.
	px->m_xInstanceOrientation = Kelvo_AMatrix3x3(V(c, 0, s), V(s, 0, -c), V(0, 1, 0));
	// A vertical Z has no horizontal part to take a heading from. X is already level and is kept,
	// Y becomes vertical, and Z follows as X cross Y: (0.6, 0, 0.8) x (0, 1, 0) = (-0.8, 0, 0.6).
	px->HandleOrientationConstraints();
	EXPECT_TRUE(Test_Near(px->m_xInstanceOrientation, Kelvo_AMatrix3x3(V(c, 0, s), V(0, 1, 0), V(-s, 0, c))));
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Sleep, TheTestBoxCoversTheSweptCornersOrTheSweptSphere)
{
	Body* pxBare = MakeBareBody(TEST_BODY_DYNAMIC);
	pxBare->SetCollisionTestAABB(true);
	// With no collision box to cover, the bounds stay inverted, minimum above maximum, so they
	// contain no point.
	EXPECT_EQ(pxBare->m_xBoundingBox.MinX, 1e30f);
	EXPECT_EQ(pxBare->m_xBoundingBox.MaxX, -1e30f);

	const Kelvo_Collision_Box xBox = Box(0.2f, 0.7f, 0.4f);
	Body* pxSphere = MakeBody(TEST_BODY_DYNAMIC, xBox, V(1, 1, 1));
	pxSphere->m_eCollisionProxy = COLLISION_PROXY_SPHERE;
	pxSphere->SetCollisionTestAABB(false);
	EXPECT_TRUE(Test_Near(pxSphere->m_xBoundingBox, Kelvo_Bounding_Box(0.3f, 1.7f, 0.3f, 1.7f, 0.3f, 1.7f)));
	// The sphere's radius is 0.7. Swept from Y = 0 to Y = 1, it covers -0.7 to 1.7, while X and Z
	// stay as they were.
	pxSphere->m_xPreviousCentreOfMass = V(1, 0, 1);
	pxSphere->SetCollisionTestAABB(false);
	EXPECT_TRUE(Test_Near(pxSphere->m_xBoundingBox, Kelvo_Bounding_Box(0.3f, 1.7f, -0.7f, 1.7f, 0.3f, 1.7f)));

	Body* pxBox = MakeBody(TEST_BODY_DYNAMIC, xBox, V(0, 0, 0));
	// Setting the position rebuilds the box as well, covering the old place and the new: from -1 -
	// 0.7 to 0 + 0.7.
	pxBox->SetPosition(V(0, -1, 0));
	EXPECT_TRUE(Test_Near(pxBox->m_xBoundingBox, Kelvo_Bounding_Box(-0.2f, 0.2f, -1.7f, 0.7f, -0.4f, 0.4f)));
	// Without a valid previous position there is no sweep, and Y shrinks to the current place,
	// -1.7 to -0.3.
	pxBox->m_bPrevPositionValid = false;
	pxBox->SetCollisionTestAABB(false);
	EXPECT_TRUE(Test_Near(pxBox->m_xBoundingBox, Kelvo_Bounding_Box(-0.2f, 0.2f, -1.7f, -0.3f, -0.4f, 0.4f)));
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Sleep, TheProjectionOnAnAxisScalesWithTheAxis)
{
	const Kelvo_Collision_Box xBox = Box(1, 2, 3);
	Body* px = MakeBody(TEST_BODY_DYNAMIC, xBox, V(1, 2, 3));
	px->SetOrientation(Test_TurnAboutZ(1.5707964f));
	f32 fCentre, fHalfExtent;
	px->GetCentreAndHalfExtentAlongAxis(V(1, 0, 0), fCentre, fHalfExtent);
	EXPECT_NEAR(fCentre, 1.0f, 1e-5f);
	EXPECT_NEAR(fHalfExtent, 2.0f, 1e-5f) << "the body's Y now lies along X";
	// The axis is not normalised, so both results grow with its length. The centre gives 2 x 2 + 2
	// x 3 = 10. After the quarter turn the box's half-width of 1 lies along world Y, giving a half
	// extent of 8.
	px->GetCentreAndHalfExtentAlongAxis(V(0, 2, 2), fCentre, fHalfExtent);
	EXPECT_NEAR(fCentre, 10.0f, 1e-5f);
	EXPECT_NEAR(fHalfExtent, 2 * 1.0f + 2 * 3.0f, 1e-5f);
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Sleep, IgnoringABodyDropsItsStateAndHearingItAgainKeepsWhatIsLeft)
{
	Body* px = Cube();
	px->AddContactPosition(V(0, 0.5f, 0), V(0, -1, 0), 0.0f);
	px->m_xEnvironmentCache.AddFaceToCache(3, Kelvo_Physics_Tri(V(0, 0, 0), V(1, 0, 0), V(0, 0, 1)));
	Kelvo_Physics_System::s_bStaticObjectsChanged = false;
	px->SetIgnore(true);
	EXPECT_TRUE(px->m_bIgnore);
	EXPECT_EQ(px->m_xContactClusterList.GetFirstCluster(), nullptr);
	EXPECT_EQ(px->m_xEnvironmentCache.GetFaceList(), nullptr);
	EXPECT_FALSE(Kelvo_Physics_System::s_bStaticObjectsChanged);
	// Added while the body is ignored, this contact must survive the switch back, which shows that
	// only ignoring clears the list.
	px->AddContactPosition(V(0, 0.5f, 0), V(0, -1, 0), 0.0f);
	px->SetIgnore(false);
	EXPECT_FALSE(px->m_bIgnore);
	EXPECT_NE(px->m_xContactClusterList.GetFirstCluster(), nullptr);

	Body* pxStatic = MakeBody(TEST_BODY_STATIC, m_xCube, V(4, 0, 0));
	// Cleared once the static body exists, so a true value below comes from SetIgnore and not from
	// making the body. The dynamic body above left the flag false.
	Kelvo_Physics_System::s_bStaticObjectsChanged = false;
	pxStatic->SetIgnore(false);
	EXPECT_TRUE(Kelvo_Physics_System::s_bStaticObjectsChanged);
}
} // namespace
