/*
 * Manages the life of simulated bodies: pooled records, each threaded on the list of its kind.
 * Creation takes a slot, links it, gives every new body the same starting state and then marks its
 * kind. Destroy undoes this in order, detaching the body from its list, rest frame and pairings
 * before its number is released. Flags are stored as separate bools, and a table maps them to the
 * bits of the flag word.
 */
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Pairing.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RestFrame.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyDefinition.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

Kelvo_TrackingHandlePool<Kelvo_Physics_RigidBodyInstance>
	Kelvo_Physics_RigidBodyInstance::s_xInstancePool(Kelvo_Physics_RigidBodyInstance::kuInstancesPerBlock, 0);
Kelvo_Physics_RigidBodyInstance* Kelvo_Physics_RigidBodyInstance::s_pxDynamicList = nullptr;
Kelvo_Physics_RigidBodyInstance* Kelvo_Physics_RigidBodyInstance::s_pxStaticList = nullptr;
Kelvo_Physics_RigidBodyInstance* Kelvo_Physics_RigidBodyInstance::s_pxExternallyControlledList = nullptr;

namespace
{
typedef bool Kelvo_Physics_RigidBodyInstance::*FlagMember;

struct FlagBit
{
	u32 m_uMask;
	FlagMember m_pbFlag;
};

typedef Kelvo_Physics_RigidBodyInstance Body;
// GetFlags and SetFlags both run through this table, and creation clears flags through it. A new
// flag needs an entry here, or it would be missing from the flag word and a reused slot would keep
// its old value.
const FlagBit kaxFlagBits[] = {
	{Body::kuFlagAsleep, &Body::m_bAsleep},
	{Body::kuFlagIgnore, &Body::m_bIgnore},
	{Body::kuFlagHasAwakePartner, &Body::m_bHasAwakePartner},
	{Body::kuFlagPrevPositionValid, &Body::m_bPrevPositionValid},
	{Body::kuFlagStatic, &Body::m_bStatic},
	{Body::kuFlagExternallyControlled, &Body::m_bExternallyControlled},
	{Body::kuFlagActor, &Body::m_bActor},
	{Body::kuFlagActor_MoveAsVehicle, &Body::m_bActor_MoveAsVehicle},
	{Body::kuFlagActor_DontPushActors, &Body::m_bActor_DontPushActors},
	{Body::kuFlagOwnsRestFrame, &Body::m_bOwnsRestFrame},
	{Body::kuFlagReportObjectCollisions, &Body::m_bReportObjectCollisions},
	{Body::kuFlagReportEnvironmentCollisions, &Body::m_bReportEnvironmentCollisions},
	{Body::kuFlagActorsSlideOffMe, &Body::m_bActorsSlideOffMe},
	{Body::kuFlagAxiallyAligned, &Body::m_bAxiallyAligned},
	{Body::kuFlagLockYAxisToBeVertical, &Body::m_bLockYAxisToBeVertical},
	{Body::kuFlagSelfRighting, &Body::m_bSelfRighting},
	{Body::kuFlagIgnoreExternalControlObjects, &Body::m_bIgnoreExternalControlObjects},
	{Body::kuFlagIgnoreDynamicObjects, &Body::m_bIgnoreDynamicObjects},
	{Body::kuFlagWasInContactWithFloor, &Body::m_bWasInContactWithFloor},
	{Body::kuFlagIsInContactWithFloor, &Body::m_bIsInContactWithFloor},
	{Body::kuFlagHasHitSomething, &Body::m_bHasHitSomething},
	{Body::kuFlagHasHitAnObject, &Body::m_bHasHitAnObject},
	{Body::kuFlagFeelsGravity, &Body::m_bFeelsGravity},
	{Body::kuFlagUseOwnGravityDirection, &Body::m_bUseOwnGravityDirection},
	{Body::kuFlagActor_SuperSlidy, &Body::m_bActor_SuperSlidy},
	{Body::kuFlagActor_TreatSteepSlopesAsVertical, &Body::m_bActor_TreatSteepSlopesAsVertical},
};

// A new body's flags: asleep, feeling gravity and super slidy; every other flag clear.
const u32 kuCreationFlags = Body::kuFlagAsleep | Body::kuFlagFeelsGravity | Body::kuFlagActor_SuperSlidy;
} // namespace

// The destructor deletes the definition and both vertex arrays, so they must be null in a record
// that has never held a body.
Kelvo_Physics_RigidBodyInstance::Kelvo_Physics_RigidBodyInstance()
	: m_pxNextInstance(nullptr), m_ppxPrevInstanceNextPointer(nullptr), m_pxDefinition(nullptr),
	  m_pxObjectVertexPosition(nullptr), m_pxObjectVertexPrevPosition(nullptr), m_pxIsland(nullptr),
	  m_pxRestFrame(nullptr)
{
}

// Lists, rest frames and pairings are not touched here; Destroy detaches a single body from them,
// and Reset empties the lists after discarding the whole pool.
Kelvo_Physics_RigidBodyInstance::~Kelvo_Physics_RigidBodyInstance()
{
	DestroyContactClusters();
	m_xEnvironmentCache.Reset();
	FreeDefinition();
}

// Only forgets the list heads; the bodies themselves are neither freed nor unlinked.
void Kelvo_Physics_RigidBodyInstance::Initialise()
{
	s_pxDynamicList = nullptr;
	s_pxStaticList = nullptr;
	s_pxExternallyControlledList = nullptr;
}

void Kelvo_Physics_RigidBodyInstance::Reset()
{
	s_xInstancePool.Reset();
	ResetAllCollisionReports();
	// The records the lists ran through are gone.
	Initialise();
}

void Kelvo_Physics_RigidBodyInstance::Shutdown() { Reset(); }

int Kelvo_Physics_RigidBodyInstance::Create(Kelvo_Physics_RigidBodyInstance*& rpxListHead)
{
	const int iHandle = s_xInstancePool.AllocateHandle();
	if (iHandle < 0)
		return -1;
	Kelvo_Physics_RigidBodyInstance* pxInstance = s_xInstancePool.GetElement(iHandle);
	if (!pxInstance)
		return -1;
	// The initialisation that follows must leave the two link pointers alone, as the body is
	// already on its list.
	pxInstance->LinkAtHead(rpxListHead);
	pxInstance->InitialiseInstanceAfterCreation(iHandle);
	return iHandle;
}

int Kelvo_Physics_RigidBodyInstance::CreateDynamicInstance() { return Create(s_pxDynamicList); }

int Kelvo_Physics_RigidBodyInstance::CreateStaticInstance()
{
	const int iHandle = Create(s_pxStaticList);
	if (iHandle >= 0)
	{
		// The kind is marked after Create, because the initialisation inside it clears every flag.
		s_xInstancePool.GetElement(iHandle)->m_bStatic = true;
		Kelvo_Physics_System::NotifyOfChangeToStaticObjects();
	}
	return iHandle;
}

int Kelvo_Physics_RigidBodyInstance::CreateExternallyControlledInstance()
{
	const int iHandle = Create(s_pxExternallyControlledList);
	if (iHandle >= 0)
		s_xInstancePool.GetElement(iHandle)->m_bExternallyControlled = true;
	return iHandle;
}

// Overwrites the definition and vertex pointers without freeing them, so the slot's previous body
// must already have given them up, as Destroy ensures.
void Kelvo_Physics_RigidBodyInstance::InitialiseInstanceAfterCreation(int iHandle)
{
	m_iHandle = iHandle;
	m_uEntityGuid = kuNoEntityGuid;
	m_fInvMass = 1.0f;
	m_iHandleToIgnore = -1;
	m_xInstanceOrientation.Identity();
	// While this tensor is zero, an impulse changes the linear velocity but adds no spin.
	m_xWorldInvInertiaTensor.Zero();
	const Kelvo_AVector3 xZero = Kelvo_Maths::ZeroAVector3;
	m_xInvInertiaTensorDiagonal = m_xAngularVelocity = m_xLinearVelocity = m_xJumpVelocity = xZero;
	m_xForceEffect = m_xInstancePosition = m_xCentreOfMass = m_xPreviousCentreOfMass = xZero;
	m_xBoundingBox.Reset();
	m_pxDefinition = nullptr;
	m_pxObjectVertexPosition = m_pxObjectVertexPrevPosition = nullptr;
	m_xEnvironmentCache.Reset();
	// The awake-partner and floor flags are cleared too, so that a reused slot starts from defined
	// values rather than its previous body's.
	SetFlags(~0u, false);
	SetFlags(kuCreationFlags, true);
	m_fTimeMotionless = 0.0f;
	m_fGravityScale = 1.0f;
	m_xOwnGravityDirection.Set(0.0f, 1.0f, 0.0f);
	m_fElasticity = 0.5f;
	m_fFriction = 1.0f;
	// Multipliers this close to 1 still add up: over 100 steps 0.999 leaves about 90% of the
	// linear velocity, and 0.99 about 37% of the angular velocity.
	m_fDrag = 0.999f;
	m_fAngularDrag = 0.99f;
	m_eCollisionProxy = COLLISION_PROXY_OBB;
	m_pxObjectCollisionReports = nullptr;
	m_pxEnvironmentCollisionReports = nullptr;
	m_pxRestFrame = nullptr;
	// With every bit set in both masks, a new body may collide with any other whose own masks are
	// not zero.
	m_uCollisionGroupsBelongedTo = 0xFFFFFFFFu;
	m_uCollisionGroupsToCollideWith = 0xFFFFFFFFu;
	m_bReportedAsTooLargeToHash = false;
}

void Kelvo_Physics_RigidBodyInstance::Destroy(const int iHandle)
{
	Kelvo_Physics_RigidBodyInstance* pxInstance = s_xInstancePool.GetElement(iHandle);
	if (!pxInstance)
		return;
	pxInstance->Unlink();
	// The same pointer holds a frame the body owns or one it rides, and the flag tells which. An
	// owner gives the frame up; a rider must lower the count, or UpdateAll could never free the
	// frame once its owner is gone.
	if (pxInstance->m_bOwnsRestFrame)
		Kelvo_Physics_RestFrame::Destroy(pxInstance->m_pxRestFrame);
	else if (pxInstance->m_pxRestFrame)
		pxInstance->m_pxRestFrame->Unlink();
	pxInstance->m_pxRestFrame = nullptr;
	pxInstance->m_bOwnsRestFrame = false;
	// Pairings go while the record is still this body's, so that none is left pointing at a slot
	// that may be reused.
	Kelvo_Physics_Pairing::DeletePairingsUsingInstance(pxInstance);
	pxInstance->FreeDefinition();
	if (pxInstance->m_bStatic)
		Kelvo_Physics_System::NotifyOfChangeToStaticObjects();
	s_xInstancePool.ReleaseHandle(iHandle);
}

// The back pointer holds the address of whichever pointer leads to this body. Adding B before A
// makes the head lead to B, B's back pointer address the head and A's address B's
// m_pxNextInstance. The body must not be on a list already, and linked records must not move in
// memory.
void Kelvo_Physics_RigidBodyInstance::LinkAtHead(Kelvo_Physics_RigidBodyInstance*& rpxListHead)
{
	if (rpxListHead)
		rpxListHead->m_ppxPrevInstanceNextPointer = &m_pxNextInstance;
	m_pxNextInstance = rpxListHead;
	m_ppxPrevInstanceNextPointer = &rpxListHead;
	rpxListHead = this;
}

// The body must be on a list: the back pointer is followed unchecked, and it is null after a first
// Unlink.
void Kelvo_Physics_RigidBodyInstance::Unlink()
{
	if (m_pxNextInstance)
		m_pxNextInstance->m_ppxPrevInstanceNextPointer = m_ppxPrevInstanceNextPointer;
	*m_ppxPrevInstanceNextPointer = m_pxNextInstance;
	m_pxNextInstance = nullptr;
	m_ppxPrevInstanceNextPointer = nullptr;
}

// Clearing the pointers makes a repeated call harmless, as when Destroy has run and the destructor
// follows later.
void Kelvo_Physics_RigidBodyInstance::FreeDefinition()
{
	delete m_pxDefinition;
	m_pxDefinition = nullptr;
	delete[] m_pxObjectVertexPosition;
	delete[] m_pxObjectVertexPrevPosition;
	m_pxObjectVertexPosition = m_pxObjectVertexPrevPosition = nullptr;
}

void Kelvo_Physics_RigidBodyInstance::DestroyContactClusters() { m_xContactClusterList.Reset(); }

void Kelvo_Physics_RigidBodyInstance::FlushCachedData()
{
	DestroyContactClusters();
	m_xEnvironmentCache.Flush();
	ClearCollisionReports();
}

// Static bodies are created asleep and stay so here. For others the motionless time restarts from
// zero, so rest before the wake-up no longer counts.
void Kelvo_Physics_RigidBodyInstance::WakeUp()
{
	if (m_bStatic)
		return;
	m_bAsleep = false;
	m_fTimeMotionless = 0.0f;
}

// Both bodies must accept each other, so the answer is the same whichever is asked. If A belongs
// to group 1 and collides with 2, while B belongs to 2 and collides with 4, A accepts B but 1 & 4
// is 0, and the pair is refused.
bool Kelvo_Physics_RigidBodyInstance::CollisionGroupsAllowCollision(
	const Kelvo_Physics_RigidBodyInstance* pxOther) const
{
	return (m_uCollisionGroupsToCollideWith & pxOther->m_uCollisionGroupsBelongedTo) != 0 &&
		   (m_uCollisionGroupsBelongedTo & pxOther->m_uCollisionGroupsToCollideWith) != 0;
}

// The word is rebuilt from the bools at each call; a newly created static body gives 0x88000280:
// asleep, static, feeling gravity and super slidy.
u32 Kelvo_Physics_RigidBodyInstance::GetFlags() const
{
	u32 uFlags = 0;
	for (const FlagBit& rxBit : kaxFlagBits)
		if (this->*rxBit.m_pbFlag)
			uFlags |= rxBit.m_uMask;
	return uFlags;
}

// Writes the bools and nothing more: setting the static flag neither moves the body to another
// list nor announces a change to the static set, and clearing the asleep flag does not restart the
// motionless time as WakeUp does. Mask bits without a table entry are ignored.
void Kelvo_Physics_RigidBodyInstance::SetFlags(u32 uMask, bool bValue)
{
	for (const FlagBit& rxBit : kaxFlagBits)
		if (uMask & rxBit.m_uMask)
			this->*rxBit.m_pbFlag = bValue;
}
