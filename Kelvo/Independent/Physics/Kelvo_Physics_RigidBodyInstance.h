#pragma once
// One simulated body of the fixed-step physics world: its pose, per-step velocities, mass and
// inertia, materials, flags, shape (a Kelvo_Physics_RigidBodyDefinition with its cuboid object
// mesh), the world positions of the mesh's corners now and at the start of the step, its cache of
// nearby static world, its contact clusters and its collision reports. Every physics-object handle
// owns one body and names it by its number in s_xInstancePool.
//
// Kinds: dynamic (neither static nor externally controlled; actors are dynamic bodies moved by the
// character controller), static, and externally controlled (moved only by its owner). Each kind has
// its own singly linked list, newest first, through m_pxNextInstance with a back pointer so that a
// body unlinks itself at once.
//
// Units and directions: velocities are per step (the linear velocity is one step's displacement of
// the centre of mass, the angular velocity one step's rotation), so every threshold here is a
// per-step value. Gravity is (0, 1, 0): +Y is down. Contact normals point from the obstacle towards
// the body; a contact is floor when normal . gravity direction < -0.70710677. The centre of mass is
// the centre of the body's box and is the point that is integrated; the instance position (the
// origin of the body's collision object) always follows from it: centre of mass - R.offset.
//
// The work is split by concern over several files: Kelvo_Physics_RigidBodyInstance.cpp (record, pool, kinds,
// creation), _Shape (definition binding, inertia, support feature), _Placement (teleport, swept
// placement, velocities), _Integration (MoveBase), _MoveActor, _ActorBodies and _ActorResolution
// (the character controller), _Contacts (clusters and the tests against the static world),
// _Responses (impulse solver and position relaxation), _Sleep (orientation constraints, sleep,
// collision-test box), _Reports (collision reports), _RestFrames and _Debug (debug drawing).
#include "Kelvo/Independent/Core/Kelvo_TrackingHandlePool.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_AMatrix3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_CollisionProxy.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_ContactCluster_List.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_EnvironmentCache.h"

class Kelvo_Physics_ActorSweep;
class Kelvo_Physics_ContactCluster;
class Kelvo_Physics_EnvironmentCollisionReport;
class Kelvo_Physics_Island;
class Kelvo_Physics_ObjectCollisionReport;
class Kelvo_Physics_RestFrame;
class Kelvo_Physics_RigidBodyDefinition;
class Kelvo_Physics_Tri;

class Kelvo_Physics_RigidBodyInstance
{
public:
	// The flag word: the first flag is its most significant bit. The handle API sets several flags
	// at once with these values (an actor is created with kuFlagActor | kuFlagAxiallyAligned).
	static constexpr u32 kuFlagAsleep = 0x80000000u;
	static constexpr u32 kuFlagIgnore = 0x40000000u;
	static constexpr u32 kuFlagHasAwakePartner = 0x20000000u;
	static constexpr u32 kuFlagPrevPositionValid = 0x10000000u;
	static constexpr u32 kuFlagStatic = 0x08000000u;
	static constexpr u32 kuFlagExternallyControlled = 0x04000000u;
	static constexpr u32 kuFlagActor = 0x02000000u;
	static constexpr u32 kuFlagActor_MoveAsVehicle = 0x01000000u;
	static constexpr u32 kuFlagActor_DontPushActors = 0x00800000u;
	static constexpr u32 kuFlagOwnsRestFrame = 0x00400000u;
	static constexpr u32 kuFlagReportObjectCollisions = 0x00200000u;
	static constexpr u32 kuFlagReportEnvironmentCollisions = 0x00100000u;
	static constexpr u32 kuFlagActorsSlideOffMe = 0x00080000u;
	static constexpr u32 kuFlagAxiallyAligned = 0x00040000u;
	static constexpr u32 kuFlagLockYAxisToBeVertical = 0x00020000u;
	static constexpr u32 kuFlagSelfRighting = 0x00010000u;
	static constexpr u32 kuFlagIgnoreExternalControlObjects = 0x00008000u;
	static constexpr u32 kuFlagIgnoreDynamicObjects = 0x00004000u;
	static constexpr u32 kuFlagWasInContactWithFloor = 0x00002000u;
	static constexpr u32 kuFlagIsInContactWithFloor = 0x00001000u;
	static constexpr u32 kuFlagHasHitSomething = 0x00000800u;
	static constexpr u32 kuFlagHasHitAnObject = 0x00000400u;
	static constexpr u32 kuFlagFeelsGravity = 0x00000200u;
	static constexpr u32 kuFlagUseOwnGravityDirection = 0x00000100u;
	static constexpr u32 kuFlagActor_SuperSlidy = 0x00000080u;
	static constexpr u32 kuFlagActor_TreatSteepSlopesAsVertical = 0x00000040u;

	static constexpr u32 kuInstancesPerBlock = 8;
	static constexpr u32 kuReportsPerBlock = 16;
	static constexpr u32 kuNoEntityGuid = 999;
	// A contact normal n is floor when n . gravity direction is below this (45 degrees).
	static constexpr f32 kfFloorCosine = -0.70710677f;

	Kelvo_AMatrix3x3 m_xInstanceOrientation; // columns: the body's axes in world space
	// R.diag(D).Rt for dynamic bodies that are not plain actors; zero otherwise.
	Kelvo_AMatrix3x3 m_xWorldInvInertiaTensor;
	Kelvo_AVector3 m_xOwnGravityDirection;
	// Rigid bodies: the coming step's change of linear velocity (gravity added by the world step).
	// Actors: the displacement they are asked to make this step.
	Kelvo_AVector3 m_xForceEffect;
	Kelvo_AVector3 m_xInvInertiaTensorDiagonal; // D, body space
	Kelvo_AVector3 m_xAngularVelocity;			// rotation per step, world space
	Kelvo_AVector3 m_xLinearVelocity;			// displacement of the centre of mass per step
	Kelvo_AVector3 m_xJumpVelocity;				// actors: per second
	// Written by the const CalculateRenderingPosition, which brings it up to date on demand.
	mutable Kelvo_AVector3 m_xInstancePosition;
	Kelvo_AVector3 m_xCentreOfMass;
	Kelvo_AVector3 m_xPreviousCentreOfMass;
	Kelvo_Physics_RigidBodyInstance* m_pxNextInstance;
	Kelvo_Physics_RigidBodyInstance** m_ppxPrevInstanceNextPointer;

	bool m_bAsleep;
	bool m_bIgnore;
	bool m_bHasAwakePartner;
	bool m_bPrevPositionValid;
	bool m_bStatic;
	bool m_bExternallyControlled;
	bool m_bActor;
	bool m_bActor_MoveAsVehicle;
	bool m_bActor_DontPushActors;
	bool m_bOwnsRestFrame;
	bool m_bReportObjectCollisions;
	bool m_bReportEnvironmentCollisions;
	bool m_bActorsSlideOffMe;
	bool m_bAxiallyAligned;
	bool m_bLockYAxisToBeVertical;
	bool m_bSelfRighting;
	bool m_bIgnoreExternalControlObjects;
	bool m_bIgnoreDynamicObjects;
	bool m_bWasInContactWithFloor;
	bool m_bIsInContactWithFloor;
	bool m_bHasHitSomething;
	bool m_bHasHitAnObject;
	bool m_bFeelsGravity;
	bool m_bUseOwnGravityDirection;
	bool m_bActor_SuperSlidy;
	bool m_bActor_TreatSteepSlopesAsVertical;

	f32 m_fGravityScale;
	f32 m_fElasticity;
	f32 m_fFriction;
	f32 m_fDrag;		// per-step multiplier of the linear velocity
	f32 m_fAngularDrag; // per-step multiplier of the angular velocity
	COLLISION_PROXY m_eCollisionProxy;
	Kelvo_Physics_RigidBodyDefinition* m_pxDefinition; // owned; none until a collision object is given
	Kelvo_AVector3* m_pxObjectVertexPosition;		   // owned, one per object-mesh vertex
	Kelvo_AVector3* m_pxObjectVertexPrevPosition;	   // owned
	Kelvo_Physics_EnvironmentCache m_xEnvironmentCache;
	Kelvo_Bounding_Box m_xBoundingBox; // the collision test box
	f32 m_fTimeMotionless;			   // seconds
	int m_iHandle;
	int m_iHandleToIgnore;
	u32 m_uEntityGuid;
	Kelvo_Physics_ObjectCollisionReport* m_pxObjectCollisionReports;
	Kelvo_Physics_EnvironmentCollisionReport* m_pxEnvironmentCollisionReports;
	f32 m_fInvMass;
	Kelvo_Physics_Island* m_pxIsland;
	Kelvo_Physics_RestFrame* m_pxRestFrame; // the frame the body owns or rides
	Kelvo_Physics_ContactCluster_List m_xContactClusterList;
	u32 m_uCollisionGroupsBelongedTo;
	u32 m_uCollisionGroupsToCollideWith;
	// The broadphase has logged that this body is too large to hash (it says so once per body).
	bool m_bReportedAsTooLargeToHash = false;

	// The static-world contacts that the last test of a box body found (its corners in world faces,
	// world corners in it, world edges through its edges) in the order they were filed, with what they
	// were found from. A later pass of the same step over a body that has not moved since, whose
	// vertices, box and cache are then what they were, would find the same: they are filed again from
	// here instead of being searched for.
	struct StaticContactMemo
	{
		static constexpr u32 kuMostEvents = 16;
		static constexpr u32 kuKeyWords = 20;
		struct Event
		{
			Kelvo_AVector3 m_xPosition; // a contact's point
			Kelvo_AVector3 m_xNormal;
			f32 m_fPenetration;
			u32 m_uFaceID;		   // a collision report's face
			bool m_bReport;		   // a collision report, else a contact
		};
		u32 m_auKey[kuKeyWords];
		Kelvo_Bounding_Box m_xBoundingBox;
		Event m_axEvents[kuMostEvents];
		u32 m_uEvents = 0;
		bool m_bValid = false;
		bool m_bRecording = false;
		bool m_bOverflowed = false;
	};
	StaticContactMemo m_xStaticContactMemo;

	static Kelvo_TrackingHandlePool<Kelvo_Physics_RigidBodyInstance> s_xInstancePool;
	static Kelvo_Physics_RigidBodyInstance* s_pxDynamicList;
	static Kelvo_Physics_RigidBodyInstance* s_pxStaticList;
	static Kelvo_Physics_RigidBodyInstance* s_pxExternallyControlledList;

	// A pooled record: an empty cache and cluster list, no definition; the rest is set at creation.
	Kelvo_Physics_RigidBodyInstance();
	// Destroys the clusters and empties the cache, and frees the definition and the vertex arrays
	// that a live body still owns when its pool block is discarded.
	~Kelvo_Physics_RigidBodyInstance();
	Kelvo_Physics_RigidBodyInstance(const Kelvo_Physics_RigidBodyInstance&) = delete;
	Kelvo_Physics_RigidBodyInstance& operator=(const Kelvo_Physics_RigidBodyInstance&) = delete;

	// Kelvo_Physics_RigidBodyInstance.cpp: the pool, the lists and the kinds.
	static void Initialise();
	// Both discard every body and both report pools, and empty the three lists.
	static void Reset();
	static void Shutdown();
	// The new body's number, or -1 when the pool cannot provide one. A new body is asleep and has no
	// definition.
	static int CreateDynamicInstance();
	static int CreateStaticInstance();
	static int CreateExternallyControlledInstance();
	// Unlinks the body from its list and rest frame, removes its pairings, frees its definition and
	// releases its number; -1 or a number not in use does nothing.
	static void Destroy(const int iHandle);
	// The body of a number in use; null otherwise.
	static Kelvo_Physics_RigidBodyInstance* GetInstance(int iHandle) { return s_xInstancePool.GetElement(iHandle); }

	void InitialiseInstanceAfterCreation(int iHandle);
	// Puts the body at the head of a kind list, or takes it off the list it is on.
	void LinkAtHead(Kelvo_Physics_RigidBodyInstance*& rpxListHead);
	void Unlink();
	// Drops the contact clusters, the cached world and the collision-report lists.
	void FlushCachedData();
	void DestroyContactClusters();
	void WakeUp();
	bool CollisionGroupsAllowCollision(const Kelvo_Physics_RigidBodyInstance* pxOther) const;
	// The flag word built from the flags, and setting every flag of a mask at once.
	u32 GetFlags() const;
	void SetFlags(u32 uMask, bool bValue);

	bool IsAsleep() const { return m_bAsleep; }
	bool IsStatic() const { return m_bStatic; }
	bool IsExternallyControlled() const { return m_bExternallyControlled; }
	bool IsDynamic() const { return !m_bStatic && !m_bExternallyControlled; }
	bool IsActor() const { return m_bActor; }
	bool GetActorMoveAsVehicle() const { return m_bActor_MoveAsVehicle; }
	bool GetActorDontPushActors() const { return m_bActor_DontPushActors; }
	bool GetActorsSlideOffMe() const { return m_bActorsSlideOffMe; }
	bool GetActorShouldTreatSteepSlopesAsVertical() const { return m_bActor_TreatSteepSlopesAsVertical; }
	bool GetActorIsSuperSlidy() const { return m_bActor_SuperSlidy; }
	bool HasOwnRestFrame() const { return m_bOwnsRestFrame; }
	int GetHandle() const { return m_iHandle; }
	int GetHandleToIgnore() const { return m_iHandleToIgnore; }
	f32 GetDrag() const { return m_fDrag; }
	f32 GetAngularDrag() const { return m_fAngularDrag; }
	f32 GetElasticity() const { return m_fElasticity; }
	f32 GetFriction() const { return m_fFriction; }
	Kelvo_AVector3& GetForceEffect() { return m_xForceEffect; }
	const Kelvo_AVector3& GetCentreOfMass() const { return m_xCentreOfMass; }
	const Kelvo_AMatrix3x3& GetOrientation() const { return m_xInstanceOrientation; }
	const Kelvo_Physics_RigidBodyDefinition* GetDefinition() const { return m_pxDefinition; }
	COLLISION_PROXY GetCollisionProxy() const { return m_eCollisionProxy; }
	u32 GetCollisionGroups() const { return m_uCollisionGroupsBelongedTo; }
	u32 GetCollisionGroupsToCollideWith() const { return m_uCollisionGroupsToCollideWith; }
	const Kelvo_Bounding_Box& GetBoundingBox() const { return m_xBoundingBox; }

	// _Shape.cpp: binding to the definition in m_pxDefinition, inertia and the box's features.
	void InitialiseFromDefinition();
	void SetInvMass(f32 fInvMass);
	// With true, 0 for static and externally controlled bodies.
	f32 GetInvMass(bool bZeroIfNotDynamic) const { return bZeroIfNotDynamic && !IsDynamic() ? 0.0f : m_fInvMass; }
	void CalculateInvInertiaTensorDiagonal();
	void CalculateWorldInvInertiaTensor();
	// The world inverse inertia tensor (a full matrix, whatever the name says).
	const Kelvo_AMatrix3x3& GetInvInertiaTensorDiagonal() const { return m_xWorldInvInertiaTensor; }
	// The definition's half extents; zero without a definition.
	Kelvo_AVector3 GetHalfExtents() const;
	const Kelvo_AVector3& GetCollisionMeshCentre() const { return m_xCentreOfMass; }
	// The body box's feature furthest along -xAxis (4, 2 or 1 points into room for 4).
	u32 GetSupportFeature(Kelvo_AVector3* pxSupportPoints, const Kelvo_AVector3& xAxis) const;

	// _Placement.cpp.
	// Swept placement: the old pose stays as the previous pose, so the next step sees the path.
	void SetPosition(const Kelvo_AVector3& xNewPosition);
	// Puts the body there with no motion in between; nothing happens when it is there already.
	void TeleportTo(const Kelvo_AVector3& xNewPosition);
	// Turns the body about its reference point.
	void SetOrientation(const Kelvo_AMatrix3x3& xNewOrientation);
	void GetVelocitiesOfBody(Kelvo_AVector3& xLinear, Kelvo_AVector3& xAngular) const;
	void SetVelocitiesOfBody(const Kelvo_AVector3& xLinear, const Kelvo_AVector3& xAngular);
	void SetLinearVelocityOfBody(const Kelvo_AVector3& xLinear) { m_xLinearVelocity = xLinear; }
	void SetAngularVelocityOfBody(const Kelvo_AVector3& xAngular) { m_xAngularVelocity = xAngular; }
	void ZeroMomentum();
	// Linear + angular x (p - centre of mass) for a world point p.
	Kelvo_AVector3 CalculateVelocityOfPointOnBody(const Kelvo_AVector3& xPoint) const;
	// Linear + angular x r for an offset r. Inline, as this and the next are the contact solvers'
	// inner steps.
	void CalculateVelocityOfRelativePointOnBody(const Kelvo_AVector3& xRel, Kelvo_AVector3& xResult) const
	{
		xResult = m_xLinearVelocity + (m_xAngularVelocity ^ xRel);
	}
	// Linear += J x GetInvMass(true); angular += W (r x J).
	void ApplyImpulseAtRelativePosition(const Kelvo_AVector3& xRel, const Kelvo_AVector3& xImpulse)
	{
		m_xLinearVelocity += xImpulse * GetInvMass(true);
		m_xAngularVelocity += (xRel ^ xImpulse) * m_xWorldInvInertiaTensor;
	}
	f32 GetGravityScale() const { return m_fGravityScale; }
	void SetGravityScale(f32 fScale) { m_fGravityScale = fScale; }
	// The body's own direction when it uses one, else the world's.
	const Kelvo_AVector3& GetGravityDirection() const;
	const Kelvo_AVector3& GetOwnGravityDirection() const { return m_xOwnGravityDirection; }

	// _Integration.cpp: one step of an awake dynamic body that is not an actor.
	void MoveBase();
	// _MoveActor.cpp: one step of an actor, the character controller. The actor is asked to move by
	// its force effect (this step's displacement) plus its jump velocity (per second) times the step.
	// It sweeps its box (or its spheres) through the static world and the bodies it may not push, in
	// at most 10 sweeps, each after the first along the direction left once the last surface hit has
	// taken away the part that ran into it. Results: the new pose, the linear velocity as the
	// displacement made, the floor and hit flags, the jump velocity cleared on landing, collision
	// reports, and a link to the rest frame of a body landed on.
	void MoveActor();

	// _Contacts.cpp.
	void AddContactPosition(const Kelvo_AVector3& xPosition, const Kelvo_AVector3& xNormal, f32 fPenetration);
	// Always false: the world step and the hit query rely on the flags and pairings.
	bool HasContacts() const { return false; }
	void TestForNewContacts_SphereStack();
	void TestForNewContacts_ObjectVertices();
	void TestForNewContacts_EnvironmentVertices();
	void TestForNewContacts_Edges();
	// The box body's tests against the static world, or their memo's contacts filed again.
	void TestForNewStaticContacts();
	// The memo's key for the body as it stands: its placement, gravity, vertex state, cache and step.
	void MakeStaticContactKey(u32* puKey) const;
	void RecordStaticContactEvent(const Kelvo_AVector3& xPosition, const Kelvo_AVector3& xNormal, f32 fPenetration,
								  u32 uFaceID, bool bReport);

	// _Responses.cpp.
	void TestForNewContacts();
	void CalculateCollisionResponses(const Kelvo_Physics_ContactCluster* pxCluster, bool bInelastic);
	void CalculateAllCollisionResponses(bool bInelastic);
	void RelaxPositionConstraints();
	void ClearObstructionFlags();

	// _Sleep.cpp.
	void HandleOrientationConstraints();
	void CheckSleepStatus();
	bool IsWideAwake() const;
	// Rebuilds the collision test box (and the current vertex positions of box bodies); with true
	// also refreshes the environment cache around it.
	void SetCollisionTestAABB(bool bUpdateEnvironmentCache);
	void CalculateRenderingPosition() const;
	const Kelvo_AVector3& GetRenderingPosition() const
	{
		CalculateRenderingPosition();
		return m_xInstancePosition;
	}
	void GetCentreAndHalfExtentAlongAxis(const Kelvo_AVector3& xAxis, f32& fCentre, f32& fHalfExtent) const;
	void SetIgnore(bool bIgnore);

	// _Reports.cpp.
	void ClearCollisionReports();
	void AddObjectCollisionReport(const Kelvo_Physics_RigidBodyInstance* xCollidee);
	void AddEnvironmentCollisionReport(unsigned int uFaceID, const Kelvo_AVector3& xNormal);
	static void ResetAllCollisionReports();

	// _RestFrames.cpp.
	void SetUseAsRestFrame(bool bUseAsRestFrame);
	void LinkToRestFrame(Kelvo_Physics_RestFrame* pxRestFrame);
	void UnlinkFromRestFrame();
	void MoveWithRestFrame();

	// _Debug.cpp. Draws the body with debug lines, seen from camera 0 (made current): nothing when its
	// test box is out of view or farther than 50 m; else its boxes under their console variables, its
	// shape in the colour of its state, its contacts and its cached world edges.
	void DebuggingRender() const;

private:
	static int Create(Kelvo_Physics_RigidBodyInstance*& rpxListHead);
	void FreeDefinition();
	// What every placement does first: a static body marks the static set changed; a body that is
	// not externally controlled loses its contacts, cache, reports and pairings, and an externally
	// controlled one is woken instead.
	void BeforePlacement();
	// Previous vertex positions = current ones, and the previous pose is valid.
	void KeepVertexPositionsAsPrevious();
	Kelvo_AVector3 CentreOfMassAt(const Kelvo_AVector3& xPosition) const;
	void PutToSleep();
	// MoveBase's phases: the clusters left from the last contact pass answered without bounce; the
	// fraction of the step's displacement the tunnelling guard allows; the turn.
	void AnswerRemainingContacts();
	f32 SweptFraction();
	void Turn();
	// R = R + Tilde(xRotation).R, kept orthonormal: every axis c of the body becomes c + xRotation x c.
	void TurnBy(const Kelvo_AVector3& xRotation);
	// The responses' reference point: the centre of mass, or the instance position of a vehicle actor.
	const Kelvo_AVector3& ResponseReferencePoint() const;
	// The friction impulse at the mean approaching point P (mean normal impulse jn) and the damping
	// of the spin about the normal.
	void ApplyFriction(const Kelvo_AVector3& P, f32 jn, const Kelvo_AVector3& n, const Kelvo_AVector3& xReference,
					   const Kelvo_AMatrix3x3& W);
	void SetTestBoxFromVertices();
	// MoveActor's phases: the preparation (false when there is nothing to move), one sweep with its
	// resolution (false when the move ends), the world and body passes of a sweep (each gives the
	// distance allowed), what a hit does to the direction (false when the move ends), the exit from
	// inside a world face, and the end with its vehicle tail.
	bool PrepareActorMove(Kelvo_Physics_ActorSweep& rxSweep);
	bool SweepActor(Kelvo_Physics_ActorSweep& rxSweep);
	f32 SweepActorBoxThroughWorld(Kelvo_Physics_ActorSweep& rxSweep);
	f32 SweepActorSpheresThroughWorld(Kelvo_Physics_ActorSweep& rxSweep);
	f32 SweepActorThroughBodies(Kelvo_Physics_ActorSweep& rxSweep, f32 fAllowed);
	void ActorStoppedByBody(const Kelvo_Physics_ActorSweep& rxSweep);
	bool ResolveActorHit(Kelvo_Physics_ActorSweep& rxSweep);
	void LeaveWorldFace(const Kelvo_Physics_Tri& xTri);
	void FinishActorMove();
	void SettleVehicle();
	// One pass of the position relaxation; the deepest penetration met (0 for none).
	f32 RelaxPass();
};
