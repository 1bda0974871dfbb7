#pragma once
// The handle through which an entity, actor, player, game object, AI behaviour or cutscene actor owns
// and drives one body of the physics world. Its API speaks in units per second while bodies keep
// their velocities per step of 0.02 s: the handle converts both ways. It also keeps the orientation
// of axially aligned bodies (characters), which never turn in the simulation.
//
// Handles are pooled records numbered by a tracking-handle pool of 16 to a block, made, retyped and
// destroyed through the static operations. A new body has no shape until SetCollisionObject, and the
// world keeps it out of the step until then. Every per-handle operation needs the body: callers make
// handles only of the four kinds and check that Create answered.
#include "Kelvo/Independent/Core/Kelvo_MempoolFactory_Template.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_CollisionProxy.h"

class Kelvo_Collision_Object;
class Kelvo_Physics_ObjectCollisionReport;
class Kelvo_Physics_RigidBodyInstance;

enum KELVO_PHYSICS_OBJECT_TYPE : u32
{
	KELVO_PHYSICS_OBJECT_STATIC = 0,
	KELVO_PHYSICS_OBJECT_ACTOR = 1,
	KELVO_PHYSICS_OBJECT_DYNAMIC = 2,
	KELVO_PHYSICS_OBJECT_EXTERNALCONTROL = 3
};

class Kelvo_Physics_Object
{
public:
	using COLLISION_PROXY = ::COLLISION_PROXY;
	using enum ::COLLISION_PROXY;

	enum AXIS_CONSTRAINT_ID : u32
	{
		AXIS_CONSTRAINT_NONE = 0,
		AXIS_CONSTRAINT_LOCK_Y_VERTICAL = 1,
		AXIS_CONSTRAINT_AXIALLY_ALIGNED = 2,
		AXIS_CONSTRAINT_SELF_RIGHTING = 3
	};

	static constexpr u32 kuHandlesPerBlock = 16;

	KELVO_PHYSICS_OBJECT_TYPE m_eType = KELVO_PHYSICS_OBJECT_STATIC;
	int m_iHandle = -1;
	int m_iRigidBodyHandle = -1; // the number others pass as the handle to ignore
	Kelvo_Physics_RigidBodyInstance* m_pxRigidBodyInstance = nullptr;
	const Kelvo_Collision_Object* m_pxCollisionObject = nullptr; // not owned
	Kelvo_Vector_3 m_xPosition;
	Kelvo_Matrix_3x3 m_xOrientation;

	// A new handle of the kind at the origin, or null when the pool cannot grow. A kind outside the
	// four gets no body.
	static Kelvo_Physics_Object* Create(KELVO_PHYSICS_OBJECT_TYPE eType);
	// Destroys the body and releases the handle; null does nothing.
	static void Destroy(Kelvo_Physics_Object* pxObject);
	// Releases every handle and frees the blocks (the physics reset; the bodies went before).
	static void Reset();
	// The game's default mask of world polygons a new body ignores.
	static void SetDefaultFlagsOfPolysToIgnoreCallback(u16 (*pfnCallback)());
	static Kelvo_Physics_Object* GetObjectFromHandle(int iHandle) { return s_xFactory.GetPool().GetElement(iHandle); }

	// Kelvo_Physics_Object.cpp: kind, shape and placement.
	void ChangeType(KELVO_PHYSICS_OBJECT_TYPE eType);
	void SetCollisionObject(const Kelvo_Collision_Object* pxCollision);
	const Kelvo_Vector_3& GetPosition();
	const Kelvo_Matrix_3x3& GetOrientation();
	// Externally controlled bodies are moved there (the step sees the path, their pairings stay);
	// others are teleported.
	void SetPosition(const Kelvo_Vector_3& xPosition);
	void TeleportTo(const Kelvo_Vector_3& xPosition);
	void SetOrientation(const Kelvo_Matrix_3x3& xOrientation);
	void SetAxisConstraint(AXIS_CONSTRAINT_ID eConstraint);
	const Kelvo_Bounding_Box& GetBoundingBox() const;
	COLLISION_PROXY GetCollisionProxy() const;
	void SetCollisionProxy(COLLISION_PROXY eProxy);
	u16 GetFlagsOfPolysToIgnore() const;
	void SetFlagsOfPolysToIgnore(u16 usFlags);
	void SetUseAsRestFrame(bool bUseAsRestFrame);
	bool HasRestFrame() const;
	void SetHandleToIgnore(int iHandle);
	bool IsIgnore() const;
	void SetIgnore(bool bIgnore);

	// _Properties.cpp: velocities (per second), impulses, materials and flags.
	void SetLinVelocity(const Kelvo_Vector_3& xVelocity);
	void SetAngVelocity(const Kelvo_Vector_3& xVelocity);
	void SetVelocities(const Kelvo_Vector_3& xLinear, const Kelvo_Vector_3& xAngular);
	void GetVelocities(Kelvo_Vector_3& xLinear, Kelvo_Vector_3& xAngular) const;
	// The centre of mass's velocity over the last step; the answer lives until the next call.
	const Kelvo_Vector_3& GetLinImpulse() const;
	// With bIgnoreMass the impulse is not scaled by the inverse mass.
	void ApplyImpulse(const Kelvo_Vector_3& xImpulse, bool bIgnoreMass);
	Kelvo_Vector_3 GetActorJumpVelocity() const;
	void SetActorJumpVelocity(const Kelvo_Vector_3& xVelocity);
	void ZeroMomentum();
	bool IsAsleep() const;
	void WakeUp();
	bool FeelsGravity() const;
	void SetFeelsGravity(bool bFeelsGravity);
	void SetActorIsSuperSlidy(bool b);
	void SetActorMoveAsVehicle(bool b);
	void SetActorDontPushActors(bool b);
	void SetActorsShouldSlideOffMe(bool b);
	void SetReportObjectCollisions(bool b);
	void SetIgnoreDynamicObjects(bool b);
	void SetIgnoreExternalControlObjects(bool b);
	Kelvo_Physics_ObjectCollisionReport* GetObjectCollisionReportList() const;
	void SetAssociatedEntityGuid(u32 uGuid);
	f32 GetGravityScale() const;
	void SetGravityScale(f32 fScale);
	f32 GetElasticity() const;
	void SetElasticity(f32 fElasticity);
	f32 GetDrag() const;
	void SetDrag(f32 fDrag);
	f32 GetAngularDrag() const;
	void SetAngularDrag(f32 fDrag);
	f32 GetFriction() const;
	void SetFriction(f32 fFriction);
	bool IsInContactWithFloor() const;
	bool HasHitSomething() const;
	// With bZeroIfNotDynamic, 0 for static and externally controlled bodies.
	f32 GetInvMass(bool bZeroIfNotDynamic) const;
	void SetInvMass(f32 fInvMass);

	static Kelvo_MempoolFactory_Template<Kelvo_Physics_Object> s_xFactory;

private:
	Kelvo_Physics_RigidBodyInstance& Body() const;
	bool IsAxiallyAligned() const;
	void MakeBody();
	void PlaceNewBody();
};

// The game's default mask of world polygons that a new body ignores, or null.
extern u16 (*g_pfnDefaultFlagsOfPolysToIgnoreCallback)();
