// Pairings: which pairs are made and kept, keys that repeat beyond 16-bit body numbers, the box and
// sphere finders' corrections, the pair response and the notification, the guards against a sphere
// without size and a pair no impulse can move, the finders against collision meshes, and the
// oriented-box overlap test.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Kelvo/Independent/Physics/Kelvo_OBB.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_ContactCluster.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Pairing.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RestFrame.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyDefinition.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_Physics.h"
#include "Tests/Support/Test_PhysicsWorld.h"
#include "Tests/Support/Test_Written.h"
#include "Tools/Lib/Tool_CollisionMeshWriter.h"

namespace
{
typedef Kelvo_AVector3 V;
typedef Kelvo_Physics_RigidBodyInstance Body;
typedef Kelvo_Physics_Pairing Pairing;

class Kelvo_Physics_Pairing_Test : public Test_PhysicsWorld
{
protected:
	Body* Make(KELVO_PHYSICS_OBJECT_TYPE eType, const Kelvo_Collision_Object& rxShape, const V& xPosition)
	{
		return &BodyOf(MakeObject(eType, rxShape, xPosition.ToVector3()));
	}
	// The pairing of the two bodies asked for in a step of its own.
	static Pairing* Ask(Body* pxA, Body* pxB)
	{
		++Kelvo_Physics_System::s_uPhysicsUpdateCount;
		return Pairing::GetOrCreatePairing(pxA, pxB, false);
	}
	// A body seen by the step to have moved by d to where it is.
	static void Moved(Body* px, const V& d) { px->m_xPreviousCentreOfMass = px->m_xCentreOfMass - d; }
	static u32 Pairings() { return Pairing::s_uNumberOfActivePairings; }

	const Kelvo_Collision_Box m_xCube = Box(0.5f, 0.5f, 0.5f);
};

TEST_F(Kelvo_Physics_Pairing_Test, APairIsRefusedUnlessBothMayCollideAndTheirBoxesMeet)
{
	Body* pxA = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(0, 0, 0));
	Body* pxB = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(1, 0, 0));
	EXPECT_EQ(pxA->m_xBoundingBox.MaxX, pxB->m_xBoundingBox.MinX);
	const struct
	{
		const char* m_szName;
		u32 m_uAGroups, m_uAWith, m_uBGroups, m_uBWith;
		int m_iAIgnores;
		bool m_bBIgnored;
		bool m_bPaired;
	} axCases[] = {
		{"touching boxes", ~0u, ~0u, ~0u, ~0u, -1, false, true},
		{"A collides with B's groups, B not with A's", 1, 2, 2, 4, -1, false, false},
		{"B collides with A's groups, A not with B's", 1, 4, 2, 1, -1, false, false},
		{"groups matching both ways", 1, 2, 2, 1, -1, false, true},
		{"A ignores B", ~0u, ~0u, ~0u, ~0u, 1, false, false},
		{"B is ignored", ~0u, ~0u, ~0u, ~0u, -1, true, false},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		pxA->m_uCollisionGroupsBelongedTo = c.m_uAGroups;
		pxA->m_uCollisionGroupsToCollideWith = c.m_uAWith;
		pxB->m_uCollisionGroupsBelongedTo = c.m_uBGroups;
		pxB->m_uCollisionGroupsToCollideWith = c.m_uBWith;
		pxA->m_iHandleToIgnore = c.m_iAIgnores == 1 ? pxB->m_iHandle : -1;
		pxB->m_bIgnore = c.m_bBIgnored;
		EXPECT_EQ(Ask(pxA, pxB) != nullptr, c.m_bPaired);
		Pairing::DeleteAllPairings();
	}
	pxB->m_bIgnore = false;
	pxB->TeleportTo(V(1.001f, 0, 0));
	EXPECT_EQ(Ask(pxA, pxB), nullptr) << "boxes apart";
}

TEST_F(Kelvo_Physics_Pairing_Test, APairingLivesWhileItIsAskedForAndItsRemovalWakesNobody)
{
	Body* pxA = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(0, 0, 0));
	Body* pxB = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(0.5f, 0, 0));
	pxA->m_bAsleep = pxB->m_bAsleep = true;
	Pairing* pxPairing = Ask(pxA, pxB);
	ASSERT_NE(pxPairing, nullptr);
	EXPECT_EQ(Pairing::GetOrCreatePairing(pxA, pxB, false), pxPairing) << "asked again in the same step";
	EXPECT_EQ(pxPairing->m_fMassCoefficient, 0.5f);
	EXPECT_EQ(Pairings(), 1u);

	// Two sleeping bodies keep their pairing and run no finder, however deep they overlap.
	EXPECT_FALSE(pxPairing->Update());
	EXPECT_EQ(pxA->m_xCentreOfMass, V(0, 0, 0));
	Pairing::RemoveBrokenParings();
	EXPECT_EQ(Pairings(), 1u) << "stamped in this step";

	++Kelvo_Physics_System::s_uPhysicsUpdateCount;
	Pairing::RemoveBrokenParings();
	EXPECT_EQ(Pairings(), 0u);
	EXPECT_EQ(Pairing::s_xPairingsList.GetHead(), nullptr);
	EXPECT_TRUE(pxA->m_bAsleep && pxB->m_bAsleep);

	// A pairing removed from the bodies' side wakes them.
	Ask(pxA, pxB);
	pxB->TeleportTo(V(0.4f, 0, 0));
	EXPECT_EQ(Pairings(), 0u);
	EXPECT_FALSE(pxA->m_bAsleep);
}

// Keys are (B << 16) + A in 32 bits, so body numbers of 65536 and more repeat them: a pairing is found
// by its bodies as well, and each pair keeps its own.
TEST_F(Kelvo_Physics_Pairing_Test, PairsWhoseKeysCollideGetPairingsOfTheirOwn)
{
	Body* pxA = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(0, 0, 0));
	Body* pxLow = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(0.5f, 0, 0));
	Body* pxHigh = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(-0.5f, 0, 0));
	pxA->m_iHandle = 2;
	pxLow->m_iHandle = 1;
	pxHigh->m_iHandle = 65537;
	ASSERT_EQ(Pairing::MakeKey(pxA, pxLow), Pairing::MakeKey(pxA, pxHigh));
	++Kelvo_Physics_System::s_uPhysicsUpdateCount;
	Pairing* pxFirst = Pairing::GetOrCreatePairing(pxA, pxLow, false);
	Pairing* pxSecond = Pairing::GetOrCreatePairing(pxA, pxHigh, false);
	ASSERT_NE(pxSecond, nullptr);
	EXPECT_NE(pxSecond, pxFirst);
	EXPECT_EQ(pxSecond->m_pxInstanceB, pxHigh);
	EXPECT_EQ(pxFirst->m_pxInstanceB, pxLow);
	EXPECT_EQ(Pairings(), 2u);
	EXPECT_EQ(Pairing::GetOrCreatePairing(pxA, pxLow, false), pxFirst);
}

// Overlapping from the start of the step: apart along the axis of least overlap by the overlap plus
// 0.001, shared by inverse mass.
TEST_F(Kelvo_Physics_Pairing_Test, BoxesOverlappingAtTheStartArePushedApartByInverseMass)
{
	Body* pxA = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(0, 0, 0));
	Body* pxB = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(0.2f, 0.9f, 0.1f));
	pxB->SetInvMass(3.0f);
	Pairing* pxPairing = Ask(pxA, pxB);
	EXPECT_EQ(pxPairing->m_fMassCoefficient, 0.25f);
	EXPECT_FALSE(pxPairing->Update());
	// 0.1 deep along Y; B lies towards +Y, so A goes up by a quarter and B down by three quarters.
	EXPECT_TRUE(Test_Near(pxA->m_xCentreOfMass, V(0, -0.101f * 0.25f, 0), 1e-6f));
	EXPECT_TRUE(Test_Near(pxB->m_xCentreOfMass, V(0.2f, 0.9f + 0.101f * 0.75f, 0.1f), 1e-6f));
	// Both were resting: nothing approached, so no velocity changed.
	EXPECT_EQ(pxA->m_xLinearVelocity, V(0, 0, 0));
}

// Boxes that first touch during the step: each dynamic body that is not an actor goes back by the
// part of its displacement after the touch.
TEST_F(Kelvo_Physics_Pairing_Test, BoxesThatTouchDuringTheStepAreMovedBackToTheTouch)
{
	Body* pxA = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(1.0f, 0, 0));
	Body* pxWall = Make(KELVO_PHYSICS_OBJECT_STATIC, m_xCube, V(1.8f, 0, 0));
	Moved(pxA, V(1.0f, 0, 0));
	pxA->m_xLinearVelocity = V(1.0f, 0, 0);
	pxA->SetCollisionTestAABB(false);
	Pairing* pxPairing = Ask(pxA, pxWall);
	ASSERT_NE(pxPairing, nullptr);
	EXPECT_FALSE(pxPairing->Update());
	EXPECT_NEAR(pxA->m_xCentreOfMass.m_fX, 0.8f, 1e-6f);
	EXPECT_LT(pxA->m_xLinearVelocity.m_fX, 0.0f) << "bounced off the wall";
	EXPECT_EQ(pxWall->m_xCentreOfMass, V(1.8f, 0, 0));
	EXPECT_TRUE(pxA->m_bHasHitSomething && pxA->m_bHasHitAnObject);
}

TEST_F(Kelvo_Physics_Pairing_Test, SeparatingContactsGetNoImpulseAtAllNotEvenFriction)
{
	Body* pxA = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(0, 0, 0));
	Body* pxB = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(0, 1, 0));
	Pairing* pxPairing = Ask(pxA, pxB);
	// n from B to A is -Y; A moves further along it while sliding.
	pxA->m_xLinearVelocity = V(0.3f, -0.01f, 0);
	const V axOnA[2] = {V(-0.5f, 0.5f, 0), V(0.5f, 0.5f, 0)};
	pxPairing->CalculateCollisionResponses(2, axOnA, axOnA, V(0, -1, 0));
	EXPECT_EQ(pxA->m_xLinearVelocity, V(0.3f, -0.01f, 0));
	EXPECT_EQ(pxA->m_xAngularVelocity, V(0, 0, 0));

	// Approaching: the normal speed turns round with the restitution sqrt(0.5 x 0.5), unclamped.
	pxA->m_xLinearVelocity = V(0, 0.01f, 0);
	pxPairing->CalculateCollisionResponses(2, axOnA, axOnA, V(0, -1, 0));
	EXPECT_NEAR(pxA->m_xLinearVelocity.m_fY - pxB->m_xLinearVelocity.m_fY, -0.005f, 1e-6f);
}

// Two bodies of zero inverse mass and inertia: every denominator is 0, and neither the normal nor
// the friction impulse may divide by it.
TEST_F(Kelvo_Physics_Pairing_Test, APairNoImpulseCanMoveGetsNoneInsteadOfADivisionByZero)
{
	Body* pxA = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(0, 0, 0));
	Body* pxB = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(0, 1, 0));
	pxA->SetInvMass(0.0f);
	pxB->SetInvMass(0.0f);
	Pairing* pxPairing = Ask(pxA, pxB);
	EXPECT_EQ(pxPairing->m_fMassCoefficient, 0.0f);
	pxA->m_xLinearVelocity = V(0.2f, 0.01f, 0);
	const V xOnA(0, 0.5f, 0);
	pxPairing->CalculateCollisionResponses(1, &xOnA, &xOnA, V(0, -1, 0));
	EXPECT_EQ(pxA->m_xLinearVelocity, V(0.2f, 0.01f, 0));
	EXPECT_EQ(pxB->m_xLinearVelocity, V(0, 0, 0));
}

// A sphere body of no size cannot be stepped by its radius: it is tested at its start and its end.
TEST_F(Kelvo_Physics_Pairing_Test, ASphereWithoutSizeIsTestedAtItsStartAndEnd)
{
	Body* pxBox = Make(KELVO_PHYSICS_OBJECT_STATIC, m_xCube, V(0, 0, 0));
	Body* pxSphere = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(0, 0.3f, 0));
	pxSphere->m_eCollisionProxy = COLLISION_PROXY_SPHERE;
	pxSphere->m_pxDefinition->m_fOBBHalfExtentsX = pxSphere->m_pxDefinition->m_fOBBHalfExtentsY =
		pxSphere->m_pxDefinition->m_fOBBHalfExtentsZ = 0.0f;
	Moved(pxSphere, V(0, 5.0f, 0));
	Pairing* pxPairing = Ask(pxBox, pxSphere);
	ASSERT_NE(pxPairing, nullptr);
	EXPECT_FALSE(pxPairing->Update()) << "its end lies inside the box";
	EXPECT_TRUE(std::isfinite(pxSphere->m_xCentreOfMass.m_fY));
	EXPECT_GT(pxSphere->m_xCentreOfMass.m_fY, 0.3f) << "pushed out along the box's normal";
}

TEST_F(Kelvo_Physics_Pairing_Test, ABoxLandingOnAnotherStandsOnItAndRidesItsRestFrame)
{
	Body* pxBase = Make(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL, m_xCube, V(0, 0, 0));
	Body* pxRider = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(0, -1, 0));
	pxBase->SetUseAsRestFrame(true);
	pxRider->m_xJumpVelocity = V(0, 3, 0);
	Pairing* pxPairing = Ask(pxBase, pxRider);
	// n from B (the rider) to A (the base) points down: B stands on A.
	pxPairing->NotifyObjectsOfCollision(V(0, 1, 0));
	EXPECT_TRUE(pxRider->m_bIsInContactWithFloor);
	EXPECT_EQ(pxRider->m_xJumpVelocity, V(0, 0, 0));
	EXPECT_EQ(pxRider->m_pxRestFrame, pxBase->m_pxRestFrame);
	EXPECT_FALSE(pxBase->m_bIsInContactWithFloor) << "not dynamic";
	// A normal just under 45 degrees is not floor.
	pxRider->m_bIsInContactWithFloor = false;
	pxPairing->NotifyObjectsOfCollision(V(0, 0.7071f, 0.7071f));
	EXPECT_FALSE(pxRider->m_bIsInContactWithFloor);
	EXPECT_TRUE(pxBase->m_bHasAwakePartner && pxRider->m_bHasAwakePartner);
}

// A box lying on a box that touched the ground stands on it as on the ground: the pair's contact
// points go into the upper box's clusters, with no pair impulse and no push-out, and the lower box
// sleeps on. Its own contact pass then answers them as the floor's: a slow approach does not bounce,
// and the relaxation lifts it out of the lower box.
TEST_F(Kelvo_Physics_Pairing_Test, ABoxOnASupportedBoxStandsOnItAsOnTheGround)
{
	Body* pxLower = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(0, 0, 0));
	Body* pxUpper = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(0.2f, -0.97f, 0.1f));
	pxLower->m_bIsInContactWithFloor = true;
	pxLower->m_bAsleep = true;
	pxLower->m_fTimeMotionless = 1.5f;
	pxUpper->m_xLinearVelocity = V(0, 0.005f, 0);
	Pairing* pxPairing = Ask(pxLower, pxUpper);
	EXPECT_FALSE(pxPairing->Update()) << "the pair still touches";
	EXPECT_EQ(pxLower->m_xCentreOfMass, V(0, 0, 0));
	EXPECT_TRUE(pxLower->m_bAsleep) << "the touch does not wake the lower box";
	EXPECT_EQ(pxLower->m_fTimeMotionless, 1.5f);
	EXPECT_EQ(pxUpper->m_xCentreOfMass, V(0.2f, -0.97f, 0.1f)) << "no push-out";
	EXPECT_EQ(pxUpper->m_xLinearVelocity, V(0, 0.005f, 0)) << "no pair impulse";
	const Kelvo_Physics_ContactCluster* pxCluster = pxUpper->m_xContactClusterList.m_pxClusterHead;
	ASSERT_NE(pxCluster, nullptr);
	EXPECT_EQ(pxCluster->GetNextCluster(), nullptr);
	EXPECT_TRUE(Test_Near(pxCluster->GetContactNormal(), V(0, -1, 0)));
	EXPECT_EQ(pxCluster->GetNumberOfContacts(), 4u) << "the upper box's face over the lower box's top";
	EXPECT_TRUE(pxUpper->m_bIsInContactWithFloor);

	pxUpper->CalculateCollisionResponses(pxCluster, false);
	EXPECT_TRUE(Test_Near(pxUpper->m_xLinearVelocity, V(0, 0, 0))) << "a slow landing does not bounce";
	pxUpper->RelaxPositionConstraints();
	EXPECT_NEAR(pxUpper->m_xCentreOfMass.m_fY, -0.97f - 0.5f * (0.03f + 0.0002f), 1e-5f) << "lifted out by half";

	// A lower box that touched no ground is a free partner: the pair is pushed apart as before.
	Body* pxFreeLower = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(5, 0, 0));
	Body* pxFreeUpper = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(5.2f, -0.97f, 0.1f));
	EXPECT_FALSE(Ask(pxFreeLower, pxFreeUpper)->Update());
	EXPECT_EQ(pxFreeUpper->m_xContactClusterList.m_pxClusterHead, nullptr);
	EXPECT_NEAR(pxFreeLower->m_xCentreOfMass.m_fY, 0.5f * 0.031f, 1e-6f) << "half the overlap and margin each";
}

// A lower box on the ground is still ground only while its centre moves less than 0.02 a step: one that
// slides or topples faster is a free partner, pushed apart from the box landing on it as any pair.
TEST_F(Kelvo_Physics_Pairing_Test, ABoxOnAMovingSupportedBoxIsAFreePair)
{
	struct Case
	{
		V m_xLowerVelocity;
		bool m_bGround;
	};
	const Case axCases[] = {{V(0.019f, 0, 0), true}, {V(0, 0.0199f, 0), true}, {V(0.02f, 0, 0), false},
							{V(0.015f, 0, 0.015f), false}, {V(0, 0, -0.2f), false}};
	for (const Case& rx : axCases)
	{
		Body* pxLower = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(0, 0, 0));
		Body* pxUpper = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(0.2f, -0.97f, 0.1f));
		pxLower->m_bIsInContactWithFloor = true;
		pxLower->m_xLinearVelocity = rx.m_xLowerVelocity;
		EXPECT_FALSE(Ask(pxLower, pxUpper)->Update()) << "the pair still touches";
		const bool bGround = pxUpper->m_xContactClusterList.m_pxClusterHead != nullptr;
		EXPECT_EQ(bGround, rx.m_bGround) << rx.m_xLowerVelocity.m_fX << " " << rx.m_xLowerVelocity.m_fY << " "
										 << rx.m_xLowerVelocity.m_fZ;
		EXPECT_EQ(pxLower->m_xCentreOfMass == V(0, 0, 0), rx.m_bGround) << "only a free pair is pushed apart";
		Kelvo_Physics_System::Reset();
	}
}

// A touch between two dynamic bodies that are not actors clears a sleeper's asleep flag but keeps its
// still time, so that a resting pile can fall asleep together; an actor's touch wakes it afresh.
TEST_F(Kelvo_Physics_Pairing_Test, ATouchBetweenPlainBodiesKeepsTheSleepersStillTime)
{
	const Kelvo_Collision_Box xActorShape = Box(0.3f, 0.9f, 0.3f);
	for (const bool bActor : {false, true})
	{
		Body* pxSleeper = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(0, 0, 0));
		Body* pxToucher = bActor ? Make(KELVO_PHYSICS_OBJECT_ACTOR, xActorShape, V(0.75f, 0, 0))
								 : Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(0.95f, 0, 0));
		pxSleeper->m_bAsleep = true;
		pxSleeper->m_fTimeMotionless = 1.5f;
		Pairing* pxPairing = Ask(pxSleeper, pxToucher);
		pxPairing->NotifyObjectsOfCollision(V(-1, 0, 0));
		EXPECT_FALSE(pxSleeper->m_bAsleep) << bActor;
		EXPECT_EQ(pxSleeper->m_fTimeMotionless, bActor ? 0.0f : 1.5f) << bActor;
		Kelvo_Physics_System::Reset();
	}
}

void ReadPlateMesh(Kelvo_CollisionMesh& rxMesh)
{
	Tool_CollisionMeshWriter::Mesh xMesh;
	xMesh.m_xBox = Kelvo_Bounding_Box(-2, 2, 0, 0.2f, -2, 2);
	xMesh.m_axVertices = {Kelvo_Vector_3(-2, 0, -2), Kelvo_Vector_3(2, 0, -2), Kelvo_Vector_3(2, 0, 2),
						  Kelvo_Vector_3(-2, 0, 2)};
	xMesh.m_axPolys = {{{0, 1, 2, 3}}};
	Tool_ChunkWriter xOut;
	Tool_CollisionMeshWriter::Write(xOut, xMesh);
	const Test_Written xBytes(xOut);
	Kelvo_BE_Cursor xCursor = xBytes.Cursor();
	ASSERT_TRUE(rxMesh.ReadFromChunkStream(xCursor));
}

// A plate whose top is a collision mesh, its front up: a box and a sphere dropped onto it land on the
// mesh and rest there.
TEST_F(Kelvo_Physics_Pairing_Test, BoxesAndSpheresLandOnAPolygonalBody)
{
	Kelvo_CollisionMesh xPlate;
	ReadPlateMesh(xPlate);
	Kelvo_Physics_Object* pxPlate = MakeObject(KELVO_PHYSICS_OBJECT_STATIC, xPlate, Kelvo_Vector_3(0, 0, 0));
	pxPlate->SetCollisionProxy(Kelvo_Physics_Object::COLLISION_PROXY_POLYGONAL);
	Kelvo_Physics_Object* pxBox = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, Kelvo_Vector_3(-1, -2, 0));
	Kelvo_Physics_Object* pxBall = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, Kelvo_Vector_3(1, -2, 0));
	pxBall->SetCollisionProxy(Kelvo_Physics_Object::COLLISION_PROXY_SPHERE);
	RunSteps(150);
	EXPECT_NEAR(pxBox->GetPosition().y, -0.5f, 0.02f);
	EXPECT_NEAR(pxBall->GetPosition().y, -0.5f, 0.02f);
	EXPECT_TRUE(pxBox->IsInContactWithFloor() || pxBox->IsAsleep());
	EXPECT_NEAR(pxBox->GetPosition().x, -1.0f, 0.05f);
}

struct IntersectCase
{
	const char* m_szName;
	V m_xCentre;
	Kelvo_AMatrix3x3 m_xOrientation;
	bool m_bIntersects;
};

TEST(Kelvo_OBB, IntersectsCountsTouchingAndTestsTheCrossProductsOfEdges)
{
	Kelvo_AMatrix3x3 I;
	I.Identity();
	const Kelvo_OBB xUnit(V(0.5f, 0.5f, 0.5f), V(0, 0, 0), I);
	const IntersectCase axCases[] = {
		{"faces touching", V(1, 0, 0), I, true},
		{"faces apart", V(1.001f, 0, 0), I, false},
		{"edges touching diagonally", V(1, 1, 0), I, true},
		{"turned 45 degrees, edge short of the face", V(1.21f, 0, 0), Test_TurnAboutZ(0.7853982f), false},
		{"turned 45 degrees, edge into the face", V(1.2f, 0, 0), Test_TurnAboutZ(0.7853982f), true},
		{"turned about two axes, apart only along an edge cross product", V(0.65f, 1.3f, 0),
		 Test_TurnAboutX(0.7853982f) * Test_TurnAboutZ(0.7853982f), false},
		{"turned about two axes, edges crossing", V(0.6f, 1.2f, 0),
		 Test_TurnAboutX(0.7853982f) * Test_TurnAboutZ(0.7853982f), true},
	};
	for (const IntersectCase& c : axCases)
	{
		const Kelvo_OBB xOther(V(0.5f, 0.5f, 0.5f), c.m_xCentre, c.m_xOrientation);
		EXPECT_EQ(xUnit.Intersects(xOther), c.m_bIntersects) << c.m_szName;
		EXPECT_EQ(xOther.Intersects(xUnit), c.m_bIntersects) << c.m_szName;
	}
}
} // namespace
