// The answers to a body's contacts: the impulse solvers with restitution and friction, the
// position relaxation, the contact pass and the per-frame flags.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Physics/Kelvo_Physics_ContactCluster.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_RigidBodies.h"
#include "Tests/Support/Test_StaticWorld.h"

namespace
{
// Gives a cube velocities and hand-placed contacts, runs one response method and compares the
// result with values worked out in the test. Contacts go in through AddContactPosition, which
// groups them into clusters; the tests then solve the first cluster, or all of them, or relax the
// overlap. Y points down, so the up normal is (0, -1, 0) and the cube's underside is at +0.5.
// Speeds are distances per step. Two tests go further, running the whole contact pass over a
// loaded floor and rolling the per-frame flags over.
typedef Kelvo_AVector3 V;
typedef Kelvo_Physics_RigidBodyInstance Body;

class Kelvo_Physics_RigidBodyInstance_Responses : public Test_RigidBodies
{
protected:
	// An awake unit cube at the origin.
	Body* Cube(Test_BodyKind eKind = TEST_BODY_DYNAMIC)
	{
		Body* px = MakeBody(eKind, m_xCube, V(0, 0, 0));
		px->WakeUp();
		return px;
	}
	// The speed along the normal is negative while the point approaches the surface, zero when it
	// is held and positive when it separates.
	static f32 NormalSpeedAt(const Body* px, const V& xPoint, const V& n)
	{
		return n * px->CalculateVelocityOfPointOnBody(xPoint);
	}
	static const Kelvo_Physics_ContactCluster* First(const Body* px)
	{
		return px->m_xContactClusterList.GetFirstCluster();
	}

	const Kelvo_Collision_Box m_xCube = Box(0.5f, 0.5f, 0.5f);
	const V m_xUp = V(0, -1, 0);
	// The four bottom corners of the cube.
	const V m_axCorners[4] = {V(-0.5f, 0.5f, -0.5f), V(0.5f, 0.5f, -0.5f), V(0.5f, 0.5f, 0.5f), V(-0.5f, 0.5f, 0.5f)};
};

TEST_F(Kelvo_Physics_RigidBodyInstance_Responses, ApproachingContactsBounceOnlyAboveAHundredthPerStep)
{
	const struct
	{
		const char* m_szName;
		f32 m_fApproach;
		bool m_bInelastic;
		f32 m_fAfter;
	} axCases[] = {
		{"slow: no bounce", 0.005f, false, 0.0f},
		{"fast: half the speed back", 0.1f, false, 0.05f},
		{"fast but inelastic", 0.1f, true, 0.0f},
	};
	for (const auto& rxCase : axCases)
	{
		Body* px = Cube();
		px->m_xLinearVelocity = V(0, rxCase.m_fApproach, 0);
		px->AddContactPosition(V(0, 0.5f, 0), m_xUp, 0.0f); // straight under the centre: no turn
		// Solving replaces the normal speed rather than adding to it: an approach of 0.1 reads
		// -0.1 before and +0.05 after, half of it in the other direction. The inelastic argument
		// makes the target zero whatever the approach speed.
		px->CalculateCollisionResponses(First(px), rxCase.m_bInelastic);
		EXPECT_NEAR(NormalSpeedAt(px, V(0, 0.5f, 0), m_xUp), rxCase.m_fAfter, 1e-6f) << rxCase.m_szName;
		EXPECT_EQ(px->m_xAngularVelocity, V(0, 0, 0)) << rxCase.m_szName;
		// The loop's next case starts from a new cube, so no contact or velocity carries over.
		Body::Destroy(px->m_iHandle);
	}
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Responses, SeveralPointsAreSolvedTogetherOverTenIterations)
{
	Body* px = Cube();
	px->m_xLinearVelocity = V(0, 0.1f, 0);
	// With this turn the corners approach at different speeds, from 0.085 to 0.115. An impulse at
	// one corner changes the speed at the others, so a single sweep would not settle them and the
	// check allows 2e-4.
	px->m_xAngularVelocity = V(0.02f, 0, 0.01f);
	for (const V& xCorner : m_axCorners)
		px->AddContactPosition(xCorner, m_xUp, 0.0f);
	px->CalculateCollisionResponses(First(px), true);
	for (const V& xCorner : m_axCorners)
		EXPECT_NEAR(NormalSpeedAt(px, xCorner, m_xUp), 0.0f, 2e-4f);
	EXPECT_NEAR(px->m_xLinearVelocity.m_fY, 0.0f, 1e-4f);
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Responses, ASeparatingPointIsHeldAtItsSpeedNotLeftFree)
{
	// Turning about Z, the +X corners come down and the -X corners go up: the impulses that stop the
	// approaching side also drive the separating side back to the speed it had.
	Body* px = Cube();
	px->m_fFriction = 0.0f; // the normal impulses alone
	px->m_xAngularVelocity = V(0, 0, 0.05f);
	const V xRising(-0.5f, 0.5f, 0), xSinking(0.5f, 0.5f, 0);
	// The turn of 0.05 at an arm of 0.5 gives 0.025 here and -0.025 at the sinking point. Holding
	// one at 0.025 and the other at 0 leaves the cube rising at 0.0125 and turning at 0.025.
	const f32 fRising = NormalSpeedAt(px, xRising, m_xUp);
	ASSERT_GT(fRising, 0.0f);
	ASSERT_LT(NormalSpeedAt(px, xSinking, m_xUp), 0.0f);
	px->AddContactPosition(xRising, m_xUp, 0.0f);
	px->AddContactPosition(xSinking, m_xUp, 0.0f);
	px->CalculateCollisionResponses(First(px), true);
	EXPECT_NEAR(NormalSpeedAt(px, xSinking, m_xUp), 0.0f, 1e-4f);
	EXPECT_NEAR(NormalSpeedAt(px, xRising, m_xUp), fRising, 1e-4f);
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Responses, ImmovableBodiesAndPlainActorsGetNoImpulse)
{
	for (Test_BodyKind eKind : {TEST_BODY_STATIC, TEST_BODY_EXTERNAL})
	{
		Body* px = Cube(eKind);
		px->m_xLinearVelocity = V(0.3f, 0.1f, 0);
		// The contact is off centre and approached, so an impulse on a movable body would show in
		// both the linear and the angular velocity.
		px->AddContactPosition(V(0.2f, 0.5f, 0), m_xUp, 0.0f);
		px->CalculateCollisionResponses(First(px), false);
		EXPECT_EQ(px->m_xLinearVelocity, V(0.3f, 0.1f, 0));
		EXPECT_EQ(px->m_xAngularVelocity, V(0, 0, 0));
	}
	Body* pxActor = Cube();
	// The vehicle flag is left unset, which is what makes this actor a plain one. Both the
	// single-cluster call and the call for all clusters must leave it alone.
	pxActor->m_bActor = true;
	pxActor->m_xLinearVelocity = V(0.3f, 0.1f, 0);
	pxActor->AddContactPosition(V(0.2f, 0.5f, 0), m_xUp, 0.0f);
	pxActor->CalculateCollisionResponses(First(pxActor), false);
	pxActor->CalculateAllCollisionResponses(false);
	EXPECT_EQ(pxActor->m_xLinearVelocity, V(0.3f, 0.1f, 0));
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Responses, FrictionStopsSlidingWithoutReversingItAndWithinTheCoulombBound)
{
	const struct
	{
		const char* m_szName;
		f32 m_fSlide, m_fFriction;
		f32 m_fSlideAfter;
	} axCases[] = {
		{"a slow slide is stopped, not reversed", 0.001f, 1.0f, 0.0f},
		{"no friction leaves it", 0.05f, 0.0f, 0.05f},
	};
	for (const auto& rxCase : axCases)
	{
		Body* px = Cube();
		px->m_fFriction = rxCase.m_fFriction;
		px->m_xLinearVelocity = V(rxCase.m_fSlide, 0.1f, 0);
		// The approach of 0.1 gives a friction bound far above the slide of 0.001, so applying the
		// whole bound would push the cube backwards. The expected zero shows that friction is also
		// limited to what stops the slide.
		for (const V& xCorner : m_axCorners)
			px->AddContactPosition(xCorner, m_xUp, 0.0f);
		px->CalculateCollisionResponses(First(px), true);
		// The slide is measured at the middle of the underside, where the surfaces rub, because
		// the centre's speed alone leaves out any turn.
		EXPECT_NEAR(px->CalculateVelocityOfPointOnBody(V(0, 0.5f, 0)).m_fX, rxCase.m_fSlideAfter, 1e-5f)
			<< rxCase.m_szName;
		Body::Destroy(px->m_iHandle);
	}
	// A fast slide on a light touch loses at most friction x the mean normal impulse.
	Body* px = Cube();
	px->m_xLinearVelocity = V(0.5f, 0.1f, 0);
	px->AddContactPosition(V(0, 0.5f, 0), m_xUp, 0.0f);
	// One contact takes the whole approach of 0.1, so the mean normal impulse is 0.1. With
	// friction 1 the slide drops from 0.5 to 0.4.
	px->CalculateCollisionResponses(First(px), true);
	EXPECT_NEAR(px->m_xLinearVelocity.m_fX, 0.4f, 1e-5f) << "the normal impulse was 0.1";
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Responses, NegligibleSpeedsAfterAResponseAreExactlyZero)
{
	Body* px = Cube();
	px->m_xLinearVelocity = V(0.00005f, 0.00005f, 0);
	px->m_xAngularVelocity = V(0, 0.00009f, 0);
	px->AddContactPosition(V(3, 0.5f, 0), V(-1, 0, 0), 0.0f); // a wall far to the side, not approached
	px->CalculateCollisionResponses(First(px), false);
	// Exact comparison is meant: the speeds have to become zero, not just small. A normal along X
	// could not by itself remove the speed along Y or the turn about Y.
	EXPECT_EQ(px->m_xLinearVelocity, V(0, 0, 0));
	EXPECT_EQ(px->m_xAngularVelocity, V(0, 0, 0));
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Responses, AVehicleActorAnswersEveryClusterTogetherWithoutFriction)
{
	Body* px = Cube();
	px->m_bActor = true;
	px->m_bActor_MoveAsVehicle = true;
	px->CalculateWorldInvInertiaTensor();
	px->m_xLinearVelocity = V(0.05f, 0.1f, 0.05f);
	for (const V& xCorner : m_axCorners)
		px->AddContactPosition(xCorner, m_xUp, 0.0f);
	px->AddContactPosition(V(0.5f, 0, 0), V(-1, 0, 0), 0.0f);
	// The floor corners and the wall point have different normals, so they need more than one
	// cluster. The cube approaches the floor at 0.1 and the wall at 0.05, and both must end at
	// zero after this one call. Its speed along Z is tangent to both surfaces, so only friction
	// could change it.
	px->CalculateAllCollisionResponses(true);
	EXPECT_NEAR(NormalSpeedAt(px, V(0.5f, 0, 0), V(-1, 0, 0)), 0.0f, 2e-4f);
	EXPECT_NEAR(NormalSpeedAt(px, m_axCorners[2], m_xUp), 0.0f, 2e-4f);
	EXPECT_NEAR(px->CalculateVelocityOfPointOnBody(V(0, 0.5f, 0)).m_fZ, 0.05f, 2e-4f) << "no friction";
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Responses, RelaxationLeavesSmallOverlapsOfOrdinaryBodiesToLaterSteps)
{
	const struct
	{
		const char* m_szName;
		f32 m_fDepth;
		bool m_bActor;
	} axCases[] = {
		{"0.03: one pass", 0.03f, false},
		{"0.06: until out", 0.06f, false},
		{"an actor always goes on", 0.03f, true},
	};
	for (const auto& rxCase : axCases)
	{
		Body* px = Cube();
		px->m_bActor = rxCase.m_bActor;
		px->AddContactPosition(V(0, 0.5f, 0), m_xUp, rxCase.m_fDepth);
		px->RelaxPositionConstraints();
		// Each pass moves half the depth plus 0.0001; the first always runs.
		f32 fDepth = rxCase.m_fDepth, fMoved = 0.0f;
		// Every pass halves depth + 0.0002. From 0.06 it takes nine passes to get out, moving
		// about 0.06008; the actor at 0.03 takes eight, moving about 0.03008. Both finish within
		// the limit of ten. The ordinary body at 0.03 stops after one pass of 0.0151.
		for (int iPass = 0; iPass < 10 && fDepth > 0.0f; ++iPass)
		{
			const f32 fStep = 0.5f * (fDepth + 0.0002f);
			fMoved += fStep;
			fDepth -= fStep;
			if (iPass == 0 && !rxCase.m_bActor && rxCase.m_fDepth < 0.05f)
				break;
		}
		EXPECT_NEAR(-px->m_xCentreOfMass.m_fY, fMoved, 1e-6f) << rxCase.m_szName;
		EXPECT_EQ(px->m_xInstancePosition, V(0, 0, 0)) << "only the centre of mass moves";
		Body::Destroy(px->m_iHandle);
	}
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Responses, TheContactPassAnswersOnlyABodyThatFoundContacts)
{
	Test_StaticWorld xWorld;
	Tool_PhysicsEnvironmentWriter xWriter;
	xWriter.AddFloor(-5, 5, -5, 5, 0.0f);
	ASSERT_TRUE(xWorld.Load(xWriter));
	Body* pxFree = MakeBody(TEST_BODY_DYNAMIC, m_xCube, V(0.3f, -2, 0.1f));
	pxFree->m_xLinearVelocity = V(0, 0.1f, 0);
	// The underside is at -1.5, well above the floor at 0, so neither the velocity nor the
	// position may change. The pass does not integrate motion either.
	pxFree->TestForNewContacts();
	EXPECT_EQ(pxFree->m_xLinearVelocity, V(0, 0.1f, 0));
	EXPECT_EQ(pxFree->m_xCentreOfMass, V(0.3f, -2, 0.1f));
	EXPECT_TRUE(pxFree->m_xEnvironmentCache.m_xCacheBoundingBox.Encloses(pxFree->m_xBoundingBox))
		<< "the cache was refreshed around it";

	Body* pxSunk = MakeBody(TEST_BODY_DYNAMIC, m_xCube, V(0.3f, -0.47f, 0.1f));
	pxSunk->m_xLinearVelocity = V(0, 0.1f, 0);
	// The underside is 0.03 into the floor. The speed of 0.1 down becomes 0.05 up, and the single
	// pass lifts the centre by 0.0151 to -0.4851, leaving the rest of the overlap in place.
	pxSunk->TestForNewContacts();
	EXPECT_NEAR(pxSunk->m_xLinearVelocity.m_fY, -0.05f, 1e-5f) << "bounced";
	EXPECT_NEAR(pxSunk->m_xCentreOfMass.m_fY, -0.47f - 0.5f * 0.0302f, 1e-5f) << "one relaxation pass";
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Responses, ObstructionFlagsRollOverOnlyAtTheFirstStepOfAFrame)
{
	Body* px = Cube();
	px->m_bIsInContactWithFloor = px->m_bHasHitSomething = px->m_bHasHitAnObject = true;
	Kelvo_Physics_System::s_bFirstUpdateThisFrame = true;
	px->ClearObstructionFlags();
	EXPECT_TRUE(px->m_bWasInContactWithFloor);
	EXPECT_FALSE(px->m_bIsInContactWithFloor || px->m_bHasHitSomething || px->m_bHasHitAnObject);
	Kelvo_Physics_System::s_bFirstUpdateThisFrame = false;
	px->m_bHasHitSomething = true;
	px->ClearObstructionFlags();
	EXPECT_TRUE(px->m_bHasHitSomething) << "later steps of the frame collect";
	// The current floor flag is already false here, so a second rollover would have overwritten
	// this one with false.
	EXPECT_TRUE(px->m_bWasInContactWithFloor);
}
} // namespace
