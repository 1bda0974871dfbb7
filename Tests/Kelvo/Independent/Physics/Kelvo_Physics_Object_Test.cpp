// Physics-object handles: creation by kind, the per-second API over per-step bodies, the stored forms
// of drag, elasticity and friction, impulses, retyping, shapes and the handle numbers.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyDefinition.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_PhysicsWorld.h"

namespace
{
typedef Kelvo_Vector_3 V3;
// The tests reach past the handle to this per-step state, because the handle's own getters convert
// units and would hide how a value is really stored.
typedef Kelvo_Physics_RigidBodyInstance Body;

class Kelvo_Physics_Object_Test : public Test_PhysicsWorld
{
protected:
	// Half extents of 0.5 make a unit cube centred on the body, so a body at x = 1 spans 0.5 to
	// 1.5. The bounds and placement numbers below rest on this.
	const Kelvo_Collision_Box m_xCube = Box(0.5f, 0.5f, 0.5f);
};

// Takes the cosine and sine directly rather than an angle, so callers must pass a pair with c * c
// + s * s = 1 or the matrix is no rotation. 0.6 and 0.8 satisfy it: 0.36 + 0.64.
Kelvo_Matrix_3x3 TurnAboutY(f32 c, f32 s) { return Kelvo_Matrix_3x3(c, 0, s, 0, 1, 0, -s, 0, c); }

TEST_F(Kelvo_Physics_Object_Test, CreateMakesABodyOfTheKindAtTheOriginWithoutAShape)
{
	struct KindCase
	{
		KELVO_PHYSICS_OBJECT_TYPE m_eType;
		// The address of the list head rather than the head itself: the table is built before any
		// body exists, and the check needs the head as it stands after Create.
		Body* const* m_ppxList;
		bool m_bStatic, m_bExternal, m_bActor;
	};
	const KindCase axCases[] = {
		{KELVO_PHYSICS_OBJECT_STATIC, &Body::s_pxStaticList, true, false, false},
		{KELVO_PHYSICS_OBJECT_ACTOR, &Body::s_pxDynamicList, false, false, true},
		{KELVO_PHYSICS_OBJECT_DYNAMIC, &Body::s_pxDynamicList, false, false, false},
		{KELVO_PHYSICS_OBJECT_EXTERNALCONTROL, &Body::s_pxExternallyControlledList, false, true, false},
	};
	for (const KindCase& c : axCases)
	{
		SCOPED_TRACE(c.m_eType);
		// Cleared on each round because creating a static body raises it. Left alone, the flag
		// from the first case would still be up for the actor and fail it.
		Kelvo_Physics_System::s_bStaticObjectsChanged = false;
		Kelvo_Physics_Object* px = Kelvo_Physics_Object::Create(c.m_eType);
		ASSERT_NE(px, nullptr);
		Body& rxBody = BodyOf(px);
		// Actors and plain dynamic bodies share one list, so the dynamic case also shows that a
		// newcomer goes in front of the actor already there.
		EXPECT_EQ(*c.m_ppxList, &rxBody) << "pushed on the front of its kind's list";
		EXPECT_EQ(rxBody.m_bStatic, c.m_bStatic);
		EXPECT_EQ(rxBody.m_bExternallyControlled, c.m_bExternal);
		EXPECT_EQ(rxBody.m_bActor, c.m_bActor);
		EXPECT_EQ(rxBody.m_bAxiallyAligned, c.m_bActor);
		EXPECT_EQ(rxBody.m_fFriction, c.m_bActor ? 0.0f : 1.0f);
		EXPECT_EQ(Kelvo_Physics_System::s_bStaticObjectsChanged, c.m_bStatic);
		EXPECT_EQ(rxBody.m_pxDefinition, nullptr);
		EXPECT_EQ(px->m_iRigidBodyHandle, rxBody.m_iHandle);
		EXPECT_EQ(px->GetPosition(), V3(0, 0, 0));
	}
	// A type outside the enumeration still yields a handle, but one with no body: number -1 and a
	// null instance. A non-null result from Create therefore does not prove that a body exists.
	Kelvo_Physics_Object* pxNone = Kelvo_Physics_Object::Create(static_cast<KELVO_PHYSICS_OBJECT_TYPE>(7));
	ASSERT_NE(pxNone, nullptr);
	EXPECT_EQ(pxNone->m_iRigidBodyHandle, -1);
	EXPECT_EQ(pxNone->m_pxRigidBodyInstance, nullptr);
}

TEST_F(Kelvo_Physics_Object_Test, VelocitiesAreGivenPerSecondAndStoredPerStep)
{
	Kelvo_Physics_Object* px = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3(0, 0, 0));
	// Put to sleep by hand so that the check after the setter shows the velocity call waking the
	// body.
	BodyOf(px).m_bAsleep = true;
	px->SetLinVelocity(V3(1, 0, 0));
	// A step lasts 0.02 seconds, so 1 unit a second is stored as 1 * 0.02 = 0.02 a step, and an
	// angular 2 below as 0.04. GetVelocities divides the step out again.
	EXPECT_EQ(BodyOf(px).m_xLinearVelocity, Kelvo_AVector3(0.02f, 0, 0));
	EXPECT_FALSE(px->IsAsleep());
	px->SetAngVelocity(V3(0, 2, 0));
	EXPECT_EQ(BodyOf(px).m_xAngularVelocity, Kelvo_AVector3(0, 0.04f, 0));
	V3 xLinear, xAngular;
	px->GetVelocities(xLinear, xAngular);
	EXPECT_EQ(xLinear, V3(1, 0, 0));
	EXPECT_EQ(xAngular, V3(0, 2, 0));
	px->SetVelocities(V3(0, 0, 3), V3(0, 0, 0));
	EXPECT_EQ(BodyOf(px).m_xLinearVelocity, Kelvo_AVector3(0, 0, 0.06f));

	// An actor's linear velocity is the displacement it asks for each step.
	Kelvo_Physics_Object* pxActor = MakeObject(KELVO_PHYSICS_OBJECT_ACTOR, m_xCube, V3(5, 0, 0));
	// For an actor this setter writes the requested displacement, 4 * 0.02 = 0.08, into the force
	// effect and leaves the linear velocity at zero. SetVelocities below has no such branch, so
	// the two calls are not interchangeable on actors.
	pxActor->SetLinVelocity(V3(0, 0, 4));
	EXPECT_EQ(BodyOf(pxActor).m_xForceEffect, Kelvo_AVector3(0, 0, 0.08f));
	EXPECT_EQ(BodyOf(pxActor).m_xLinearVelocity, Kelvo_AVector3(0, 0, 0));
	pxActor->SetVelocities(V3(0, 0, 4), V3(0, 0, 0));
	EXPECT_EQ(BodyOf(pxActor).m_xLinearVelocity, Kelvo_AVector3(0, 0, 0.08f)) << "not the actor rule";

	// The result comes from how far the centre of mass moved since the previous step, 0.01 / 0.02
	// = 0.5 a second, and not from the stored velocity. That still holds 0.06 along Z from the
	// call above, which would otherwise show up as 3.
	BodyOf(px).m_xPreviousCentreOfMass = BodyOf(px).m_xCentreOfMass - Kelvo_AVector3(0, 0.01f, 0);
	EXPECT_TRUE(Test_Near(px->GetLinImpulse(), V3(0, 0.5f, 0), 1e-5f));
}

// Member pointers let one loop drive each setter, its getter and the raw field behind them. The
// stored and read-back values are listed apart because drag differs between the two.
struct StoredCase
{
	const char* m_szName;
	void (Kelvo_Physics_Object::*m_pfnSet)(f32);
	f32 (Kelvo_Physics_Object::*m_pfnGet)() const;
	f32 Body::*m_pfStored;
	f32 m_fGiven, m_fStored, m_fReadBack;
};

TEST_F(Kelvo_Physics_Object_Test, DragElasticityAndFrictionAreStoredInTheirClampedForms)
{
	typedef Kelvo_Physics_Object O;
	// Drag is clamped to 0..1 and stored as the fraction of velocity kept: 0.25 becomes 0.75, -1
	// clamps to 0 and becomes 1, 2 clamps to 1 and becomes 0. Elasticity is clamped to 0..1 and
	// stored as it is, friction has only a floor of 0, and the gravity scale may be negative.
	const StoredCase axCases[] = {
		{"drag 0.25", &O::SetDrag, &O::GetDrag, &Body::m_fDrag, 0.25f, 0.75f, 0.25f},
		{"drag -1", &O::SetDrag, &O::GetDrag, &Body::m_fDrag, -1.0f, 1.0f, 0.0f},
		{"drag 2", &O::SetDrag, &O::GetDrag, &Body::m_fDrag, 2.0f, 0.0f, 1.0f},
		{"angular drag 0.5", &O::SetAngularDrag, &O::GetAngularDrag, &Body::m_fAngularDrag, 0.5f, 0.5f, 0.5f},
		{"elasticity 1.5", &O::SetElasticity, &O::GetElasticity, &Body::m_fElasticity, 1.5f, 1.0f, 1.0f},
		{"elasticity -0.5", &O::SetElasticity, &O::GetElasticity, &Body::m_fElasticity, -0.5f, 0.0f, 0.0f},
		{"friction -3", &O::SetFriction, &O::GetFriction, &Body::m_fFriction, -3.0f, 0.0f, 0.0f},
		{"friction 3", &O::SetFriction, &O::GetFriction, &Body::m_fFriction, 3.0f, 3.0f, 3.0f},
		{"gravity scale -2", &O::SetGravityScale, &O::GetGravityScale, &Body::m_fGravityScale, -2.0f, -2.0f, -2.0f},
	};
	Kelvo_Physics_Object* px = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3(0, 0, 0));
	for (const StoredCase& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		(px->*c.m_pfnSet)(c.m_fGiven);
		// The raw field is compared as well as the getter, since a setter and getter that both
		// forgot the inversion would still agree with each other.
		EXPECT_EQ(BodyOf(px).*c.m_pfStored, c.m_fStored);
		EXPECT_EQ((px->*c.m_pfnGet)(), c.m_fReadBack);
	}
}

struct ImpulseCase
{
	const char* m_szName;
	KELVO_PHYSICS_OBJECT_TYPE m_eType;
	bool m_bIgnoreMass;
	// The jump velocity is held per second and the linear velocity per step, so the same impulse
	// gives numbers 50 times apart in the two columns.
	Kelvo_AVector3 m_xJump, m_xLinear;
	bool m_bWoken;
};

TEST_F(Kelvo_Physics_Object_Test, ImpulsesGoToTheJumpVelocityOfActorsAndTheLinearVelocityOfBodies)
{
	// With an impulse of -5 and an inverse mass of 0.5, an actor gets -5 * 0.5 = -2.5 as jump
	// velocity, and a dynamic body -2.5 * 0.02 = -0.05 as linear velocity. Ignoring mass drops the
	// 0.5, giving -5 and -0.1. Static and external bodies take nothing and stay asleep.
	const ImpulseCase axCases[] = {
		{"actor", KELVO_PHYSICS_OBJECT_ACTOR, false, Kelvo_AVector3(0, -2.5f, 0), Kelvo_AVector3(0, 0, 0), false},
		{"actor, mass ignored", KELVO_PHYSICS_OBJECT_ACTOR, true, Kelvo_AVector3(0, -5, 0), Kelvo_AVector3(0, 0, 0), false},
		{"dynamic", KELVO_PHYSICS_OBJECT_DYNAMIC, false, Kelvo_AVector3(0, 0, 0), Kelvo_AVector3(0, -0.05f, 0), true},
		{"dynamic, mass ignored", KELVO_PHYSICS_OBJECT_DYNAMIC, true, Kelvo_AVector3(0, 0, 0), Kelvo_AVector3(0, -0.1f, 0), true},
		{"static", KELVO_PHYSICS_OBJECT_STATIC, false, Kelvo_AVector3(0, 0, 0), Kelvo_AVector3(0, 0, 0), false},
		{"external", KELVO_PHYSICS_OBJECT_EXTERNALCONTROL, false, Kelvo_AVector3(0, 0, 0), Kelvo_AVector3(0, 0, 0), false},
	};
	for (const ImpulseCase& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		Kelvo_Physics_Object* px = MakeObject(c.m_eType, m_xCube, V3(0, 0, 0));
		px->SetInvMass(0.5f);
		// Set as the last thing before the impulse, so that only ApplyImpulse can account for a
		// body found awake. An actor takes its jump velocity without being woken.
		BodyOf(px).m_bAsleep = true;
		px->ApplyImpulse(V3(0, -5, 0), c.m_bIgnoreMass);
		EXPECT_TRUE(Test_Near(BodyOf(px).m_xJumpVelocity.ToVector3(), c.m_xJump.ToVector3(), 1e-6f));
		EXPECT_TRUE(Test_Near(BodyOf(px).m_xLinearVelocity.ToVector3(), c.m_xLinear.ToVector3(), 1e-6f));
		EXPECT_EQ(!px->IsAsleep(), c.m_bWoken);
		Kelvo_Physics_Object::Destroy(px);
	}
}

TEST_F(Kelvo_Physics_Object_Test, AnAxiallyAlignedBodyKeepsItsOrientationInTheHandleOnly)
{
	Kelvo_Physics_Object* pxActor = MakeObject(KELVO_PHYSICS_OBJECT_ACTOR, m_xCube, V3(0, 0, 0));
	const Kelvo_Matrix_3x3 xTurn = TurnAboutY(0.6f, 0.8f);
	pxActor->SetOrientation(xTurn);
	// Create made the actor axially aligned, so SetOrientation keeps the turn in the handle and
	// GetOrientation answers from there. Code that reads the body's matrix will not see which way
	// an actor faces.
	EXPECT_EQ(BodyOf(pxActor).m_xInstanceOrientation.m_xCol1, Kelvo_AVector3(1, 0, 0)) << "the body stays unrotated";
	EXPECT_TRUE(Test_Near(pxActor->GetOrientation(), xTurn, 0.0f));

	Kelvo_Physics_Object* pxBox = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3(3, 0, 0));
	pxBox->SetOrientation(xTurn);
	Kelvo_Matrix_3x3 xBodyTurn;
	BodyOf(pxBox).m_xInstanceOrientation.ToMat3(xBodyTurn);
	// A tolerance of zero: the turn has to reach the body and come back unchanged, with no
	// renormalising on the way.
	EXPECT_TRUE(Test_Near(xBodyTurn, xTurn, 0.0f));
	EXPECT_TRUE(Test_Near(pxBox->GetOrientation(), xTurn, 0.0f));
}

TEST_F(Kelvo_Physics_Object_Test, AxisConstraintsSetOneFlagAndClearTheOtherTwo)
{
	Kelvo_Physics_Object* px = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3(0, 0, 0));
	const struct
	{
		Kelvo_Physics_Object::AXIS_CONSTRAINT_ID m_eId;
		bool m_bLockY, m_bAligned, m_bSelfRighting;
	} axCases[] = {{Kelvo_Physics_Object::AXIS_CONSTRAINT_LOCK_Y_VERTICAL, true, false, false},
				   {Kelvo_Physics_Object::AXIS_CONSTRAINT_AXIALLY_ALIGNED, false, true, false},
				   {Kelvo_Physics_Object::AXIS_CONSTRAINT_SELF_RIGHTING, false, false, true},
				   {Kelvo_Physics_Object::AXIS_CONSTRAINT_NONE, false, false, false},
				   {static_cast<Kelvo_Physics_Object::AXIS_CONSTRAINT_ID>(9), false, false, false}};
	for (const auto& c : axCases)
	{
		// Raises one flag first so that every case has something to clear or keep. Without it the
		// unknown value 9, coming after NONE, would pass even if the setter ignored it.
		px->SetAxisConstraint(Kelvo_Physics_Object::AXIS_CONSTRAINT_SELF_RIGHTING);
		px->SetAxisConstraint(c.m_eId);
		EXPECT_EQ(BodyOf(px).m_bLockYAxisToBeVertical, c.m_bLockY) << c.m_eId;
		EXPECT_EQ(BodyOf(px).m_bAxiallyAligned, c.m_bAligned) << c.m_eId;
		EXPECT_EQ(BodyOf(px).m_bSelfRighting, c.m_bSelfRighting) << c.m_eId;
	}
}

TEST_F(Kelvo_Physics_Object_Test, RetypingToStaticAndBackMarksTheStaticSetAndLeavesTheBodyAwake)
{
	Kelvo_Physics_Object* px = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3(0, 0, 0));
	// An inverse mass of 0 is planted here to show that it does not survive the trip through
	// static: the body reads 1 again once it is dynamic.
	px->SetInvMass(0.0f);
	BodyOf(px).m_xJumpVelocity.Set(1, 1, 1);
	// Leaving the static set has to raise the flag just as joining it does, hence a check in each
	// direction. The jump velocity is planted once, so the first change must clear it and the
	// second must leave it clear.
	for (const KELVO_PHYSICS_OBJECT_TYPE eType : {KELVO_PHYSICS_OBJECT_STATIC, KELVO_PHYSICS_OBJECT_DYNAMIC})
	{
		Kelvo_Physics_System::s_bStaticObjectsChanged = false;
		px->ChangeType(eType);
		EXPECT_TRUE(Kelvo_Physics_System::s_bStaticObjectsChanged);
		EXPECT_EQ(BodyOf(px).m_xJumpVelocity, Kelvo_AVector3(0, 0, 0));
	}
	// ChangeType moves the body between the kind lists. The empty static list shows that it was
	// unlinked from the old one as well as pushed on the new.
	EXPECT_EQ(Body::s_pxDynamicList, &BodyOf(px));
	EXPECT_EQ(Body::s_pxStaticList, nullptr);
	EXPECT_FALSE(px->IsAsleep());
	EXPECT_EQ(px->GetInvMass(false), 1.0f);

	// To an actor and on to an external body: the actor does not become axially aligned, and the
	// static set is untouched.
	Kelvo_Physics_System::s_bStaticObjectsChanged = false;
	// Unlike Create, which aligns a new actor, retyping leaves the axis constraint as it was. A
	// body turned into an actor needs SetAxisConstraint if it is to be aligned.
	px->ChangeType(KELVO_PHYSICS_OBJECT_ACTOR);
	EXPECT_TRUE(BodyOf(px).m_bActor);
	EXPECT_FALSE(BodyOf(px).m_bAxiallyAligned);
	px->ChangeType(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
	EXPECT_EQ(Body::s_pxExternallyControlledList, &BodyOf(px));
	EXPECT_FALSE(Kelvo_Physics_System::s_bStaticObjectsChanged);
	EXPECT_EQ(px->GetInvMass(true), 0.0f);
}

TEST_F(Kelvo_Physics_Object_Test, ShapesProxiesAndPolygonFlagsFlushWhatTheyChange)
{
	// Created directly instead of through MakeObject, so that the body starts with no shape and
	// the first SetCollisionObject has to build the definition.
	Kelvo_Physics_Object* px = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_DYNAMIC);
	px->SetCollisionObject(&m_xCube);
	const Kelvo_Physics_RigidBodyDefinition* pxDefinition = BodyOf(px).m_pxDefinition;
	ASSERT_NE(pxDefinition, nullptr);
	EXPECT_EQ(pxDefinition->GetOBBHalfExtentsX(), 0.5f);
	px->SetCollisionObject(&m_xCube);
	EXPECT_EQ(BodyOf(px).m_pxDefinition, pxDefinition) << "the same object keeps the definition";
	const Kelvo_Collision_Box xTall = Box(0.5f, 2.0f, 0.5f);
	px->SetCollisionObject(&xTall);
	EXPECT_EQ(BodyOf(px).m_pxDefinition->GetOBBHalfExtentsY(), 2.0f);

	px->SetCollisionProxy(Kelvo_Physics_Object::COLLISION_PROXY_SPHERE);
	EXPECT_EQ(px->GetCollisionProxy(), COLLISION_PROXY_SPHERE);
	// The shape is still the tall box, whose inertia about X and Y differs: with half extents 0.5,
	// 2, 0.5 the terms are 4 + 0.25 against 0.25 + 0.25. Equal values therefore mean that changing
	// the proxy recomputed the tensor.
	EXPECT_EQ(BodyOf(px).m_xInvInertiaTensorDiagonal.m_fX, BodyOf(px).m_xInvInertiaTensorDiagonal.m_fY)
		<< "a sphere's inertia";

	// A cache with a face in it survives a mask that does not change.
	Tool_PhysicsEnvironmentWriter xWriter;
	xWriter.AddFloor(-5, 5, -5, 5, 0.0f);
	ASSERT_TRUE(m_xWorld.Load(xWriter));
	Kelvo_Physics_EnvironmentCache& rxCache = BodyOf(px).m_xEnvironmentCache;
	// Filled by hand, since no step runs here. The box straddles the floor at height 0, so the
	// list cannot be empty.
	rxCache.Update(Kelvo_Bounding_Box(-1, 1, -1, 1, -1, 1), 0.0f);
	ASSERT_NE(rxCache.GetFaceList(), nullptr);
	px->SetFlagsOfPolysToIgnore(px->GetFlagsOfPolysToIgnore());
	EXPECT_NE(rxCache.GetFaceList(), nullptr);
	// A mask that really changes empties the cache, so faces gathered under the old mask are not
	// used under the new one.
	px->SetFlagsOfPolysToIgnore(0x6104);
	EXPECT_EQ(rxCache.GetFaceList(), nullptr);
	EXPECT_EQ(px->GetFlagsOfPolysToIgnore(), 0x6104);
}

u16 GameDefaultFlags() { return 0x6104; }

TEST_F(Kelvo_Physics_Object_Test, ANewBodyTakesTheDefaultPolygonMaskFromTheCallback)
{
	Kelvo_Physics_Object::SetDefaultFlagsOfPolysToIgnoreCallback(GameDefaultFlags);
	Kelvo_Physics_Object* px = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_DYNAMIC);
	// The callback is shared by all objects, so it is removed straight after the one Create that
	// needs it, or bodies made later would take its mask too. The body already made keeps 0x6104,
	// and the next one falls back to 4.
	Kelvo_Physics_Object::SetDefaultFlagsOfPolysToIgnoreCallback(nullptr);
	EXPECT_EQ(px->GetFlagsOfPolysToIgnore(), 0x6104);
	EXPECT_EQ(Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_DYNAMIC)->GetFlagsOfPolysToIgnore(), 4);
}

TEST_F(Kelvo_Physics_Object_Test, ADestroyedHandleIsTheNextOneHandedOut)
{
	Kelvo_Physics_Object* apx[7];
	for (Kelvo_Physics_Object*& px : apx)
		px = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_DYNAMIC);
	EXPECT_EQ(apx[5]->m_iHandle, 5);
	// Read before Destroy, because the handle object must not be touched afterwards.
	const int iBody = apx[5]->m_iRigidBodyHandle;
	Kelvo_Physics_Object::Destroy(apx[5]);
	EXPECT_EQ(Body::GetInstance(iBody), nullptr) << "the body went with its handle";
	EXPECT_EQ(Kelvo_Physics_Object::GetObjectFromHandle(5), nullptr);
	// The freed number 5 is reused before 7, the next unused one, and for a different kind of
	// body. A stored handle number may therefore come to mean another object after a Destroy.
	EXPECT_EQ(Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_STATIC)->m_iHandle, 5);
	// Destroying null does nothing, so callers need no check of their own.
	Kelvo_Physics_Object::Destroy(nullptr);

	// Sixteen to a block: the seventeenth handle starts the next block.
	for (int i = 7; i < 17; ++i)
		Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_DYNAMIC);
	// Handles 0 to 6 are live again, and the loop adds 7 to 16, crossing into the second block on
	// its last round. This one is 17, so numbering runs on within the new block.
	EXPECT_EQ(Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_DYNAMIC)->m_iHandle, 17);
	// Reset drops objects that were never destroyed one by one, so the pointers still in the array
	// are dead from here on.
	Kelvo_Physics_Object::Reset();
	EXPECT_EQ(Kelvo_Physics_Object::GetObjectFromHandle(3), nullptr);
}

TEST_F(Kelvo_Physics_Object_Test, PlacingAnExternalBodyIsSweptAndOtherBodiesAreTeleported)
{
	Kelvo_Physics_Object* pxExternal = MakeObject(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL, m_xCube, V3(0, 0, 0));
	// Only the current centre of mass moves. The previous one stays at 0, so the next step sees a
	// displacement of 1 to sweep.
	pxExternal->SetPosition(V3(1, 0, 0));
	EXPECT_EQ(BodyOf(pxExternal).m_xPreviousCentreOfMass, Kelvo_AVector3(0, 0, 0)) << "the step sees it move";
	Kelvo_Physics_Object* pxBox = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3(0, 0, 0));
	pxBox->SetPosition(V3(1, 0, 0));
	// Both centres move together, so the jump leaves no displacement behind that could be read as
	// speed.
	EXPECT_EQ(BodyOf(pxBox).m_xPreviousCentreOfMass, Kelvo_AVector3(1, 0, 0));
	EXPECT_EQ(pxBox->GetPosition(), V3(1, 0, 0));
	// The bounds follow at once, 1 - 0.5 = 0.5, without waiting for a step.
	EXPECT_EQ(pxBox->GetBoundingBox().MinX, 0.5f);
}

TEST_F(Kelvo_Physics_Object_Test, FlagSettersReachTheirBodyFlags)
{
	Kelvo_Physics_Object* px = MakeObject(KELVO_PHYSICS_OBJECT_ACTOR, m_xCube, V3(0, 0, 0));
	typedef void (Kelvo_Physics_Object::*Setter)(bool);
	const struct
	{
		Setter m_pfnSet;
		bool Body::*m_pbFlag;
	} axCases[] = {{&Kelvo_Physics_Object::SetActorIsSuperSlidy, &Body::m_bActor_SuperSlidy},
				   {&Kelvo_Physics_Object::SetActorMoveAsVehicle, &Body::m_bActor_MoveAsVehicle},
				   {&Kelvo_Physics_Object::SetActorDontPushActors, &Body::m_bActor_DontPushActors},
				   {&Kelvo_Physics_Object::SetActorsShouldSlideOffMe, &Body::m_bActorsSlideOffMe},
				   {&Kelvo_Physics_Object::SetReportObjectCollisions, &Body::m_bReportObjectCollisions},
				   {&Kelvo_Physics_Object::SetIgnoreDynamicObjects, &Body::m_bIgnoreDynamicObjects},
				   {&Kelvo_Physics_Object::SetIgnoreExternalControlObjects, &Body::m_bIgnoreExternalControlObjects}};
	// Each setter is tried with true and then false against its own flag, which catches one that
	// writes a neighbouring flag or can only switch on.
	for (const auto& c : axCases)
		for (const bool b : {true, false})
		{
			(px->*c.m_pfnSet)(b);
			EXPECT_EQ(BodyOf(px).*c.m_pbFlag, b);
		}
	// Given before gravity is turned off, so that there is a jump velocity to be cleared.
	px->SetActorJumpVelocity(V3(0, -3, 0));
	px->SetFeelsGravity(false);
	EXPECT_FALSE(px->FeelsGravity());
	EXPECT_EQ(px->GetActorJumpVelocity(), V3(0, 0, 0)) << "turning gravity off zeroes the jump velocity";
	px->SetAssociatedEntityGuid(1234);
	EXPECT_EQ(BodyOf(px).m_uEntityGuid, 1234u);
	px->SetHandleToIgnore(7);
	EXPECT_EQ(BodyOf(px).m_iHandleToIgnore, 7);
	px->SetIgnore(true);
	EXPECT_TRUE(px->IsIgnore());
	// Raised directly on the body, as no step runs here to record a collision; the handle only
	// reports the flag.
	BodyOf(px).m_bHasHitSomething = true;
	EXPECT_TRUE(px->HasHitSomething());
	px->SetUseAsRestFrame(true);
	EXPECT_TRUE(px->HasRestFrame());
}
} // namespace
