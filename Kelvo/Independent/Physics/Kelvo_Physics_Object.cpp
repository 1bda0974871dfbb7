// Physics-object handles: the pool, creation and destruction, the kind, the shape and placement.
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"

#include <cassert>

#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyDefinition.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

// One pool serves every handle; Create, Destroy and Reset all go through it.
Kelvo_MempoolFactory_Template<Kelvo_Physics_Object> Kelvo_Physics_Object::s_xFactory(Kelvo_Physics_Object::kuHandlesPerBlock, 0);
// Null until a callback is registered; PlaceNewBody then leaves the new body's polygon mask as it
// came.
u16 (*g_pfnDefaultFlagsOfPolysToIgnoreCallback)() = nullptr;

namespace
{
typedef Kelvo_Physics_RigidBodyInstance Body;

Kelvo_AMatrix3x3 ToAMatrix(const Kelvo_Matrix_3x3& M)
{
	Kelvo_AMatrix3x3 xOut;
	xOut.FromMat3(M);
	return xOut;
}

Kelvo_Matrix_3x3 IdentityMatrix()
{
	Kelvo_Matrix_3x3 M;
	M.Identity();
	return M;
}

// Actors and plain dynamic bodies share one creator, and MakeBody adds what sets an actor apart. A
// value outside the four kinds falls through to -1.
int CreateBodyOfKind(KELVO_PHYSICS_OBJECT_TYPE eType)
{
	switch (eType)
	{
	case KELVO_PHYSICS_OBJECT_STATIC:
		return Body::CreateStaticInstance();
	case KELVO_PHYSICS_OBJECT_EXTERNALCONTROL:
		return Body::CreateExternallyControlledInstance();
	case KELVO_PHYSICS_OBJECT_ACTOR:
	case KELVO_PHYSICS_OBJECT_DYNAMIC:
		return Body::CreateDynamicInstance();
	}
	return -1;
}

// Hands back the list head itself, not a copy, so that LinkAtHead can change it. Actors live in
// the dynamic list.
Body*& ListOfKind(KELVO_PHYSICS_OBJECT_TYPE eType)
{
	if (eType == KELVO_PHYSICS_OBJECT_EXTERNALCONTROL)
		return Body::s_pxExternallyControlledList;
	if (eType == KELVO_PHYSICS_OBJECT_STATIC)
		return Body::s_pxStaticList;
	return Body::s_pxDynamicList;
}
} // namespace

Kelvo_Physics_RigidBodyInstance& Kelvo_Physics_Object::Body() const
{
	// The assert is gone when NDEBUG is defined, so callers must make sure there is a body
	// beforehand.
	assert(m_pxRigidBodyInstance && "a handle without a body has no per-handle operations");
	return *m_pxRigidBodyInstance;
}

bool Kelvo_Physics_Object::IsAxiallyAligned() const { return Body().m_bAxiallyAligned; }

// The kind is stored before MakeBody, which picks the creator by it, and placement runs only with
// a body because it goes through Body(). A non-null answer therefore proves a handle, not a body:
// a kind outside the four gives a handle whose body pointer is null.
Kelvo_Physics_Object* Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_TYPE eType)
{
	const int iHandle = s_xFactory.GetPool().AllocateHandle();
	Kelvo_Physics_Object* pxObject = s_xFactory.GetPool().GetElement(iHandle);
	if (!pxObject)
		return nullptr;
	pxObject->m_eType = eType;
	pxObject->m_iHandle = iHandle;
	pxObject->m_pxCollisionObject = nullptr;
	// An axially aligned body's orientation is read from the handle, and PlaceNewBody skips such
	// bodies, so it has to start valid here.
	pxObject->m_xOrientation = IdentityMatrix();
	pxObject->MakeBody();
	if (pxObject->m_pxRigidBodyInstance)
		pxObject->PlaceNewBody();
	return pxObject;
}

void Kelvo_Physics_Object::MakeBody()
{
	m_iRigidBodyHandle = CreateBodyOfKind(m_eType);
	m_pxRigidBodyInstance = Body::GetInstance(m_iRigidBodyHandle);
	if (!m_pxRigidBodyInstance)
	{
		// Destroy compares against -1 to tell whether there is a body to destroy.
		m_iRigidBodyHandle = -1;
		return;
	}
	if (m_eType == KELVO_PHYSICS_OBJECT_ACTOR)
	{
		m_pxRigidBodyInstance->SetFlags(Body::kuFlagActor | Body::kuFlagAxiallyAligned, true);
		m_pxRigidBodyInstance->m_fFriction = 0.0f;
	}
}

void Kelvo_Physics_Object::PlaceNewBody()
{
	Kelvo_Physics_RigidBodyInstance& rxBody = Body();
	rxBody.SetIgnore(false);
	const Kelvo_AVector3 xOrigin(0.0f, 0.0f, 0.0f);
	if (m_eType == KELVO_PHYSICS_OBJECT_EXTERNALCONTROL)
		rxBody.SetPosition(xOrigin);
	else
		rxBody.TeleportTo(xOrigin);
	// Runs after MakeBody has set the flags, so a new actor is skipped and relies on the identity
	// that Create stored in the handle.
	if (!rxBody.m_bAxiallyAligned)
		rxBody.SetOrientation(ToAMatrix(IdentityMatrix()));
	if (!g_pfnDefaultFlagsOfPolysToIgnoreCallback)
		return;
	const u16 usFlags = g_pfnDefaultFlagsOfPolysToIgnoreCallback();
	// The flush goes with the change of mask, so that nothing gathered under the old mask stays in
	// the cache; an equal mask leaves the cache alone.
	if (usFlags != rxBody.m_xEnvironmentCache.GetFlagsOfPolysToIgnore())
	{
		rxBody.m_xEnvironmentCache.SetFlagsOfPolysToIgnore(usFlags);
		rxBody.m_xEnvironmentCache.Flush();
	}
}

void Kelvo_Physics_Object::Destroy(Kelvo_Physics_Object* pxObject)
{
	if (!pxObject)
		return;
	// The body goes first, while the handle still knows its number. Both links are then cleared
	// before the record returns to the pool, and the caller's pointer must not be used again.
	if (pxObject->m_iRigidBodyHandle != -1)
		Body::Destroy(pxObject->m_iRigidBodyHandle);
	pxObject->m_iRigidBodyHandle = -1;
	pxObject->m_pxRigidBodyInstance = nullptr;
	s_xFactory.GetPool().ReleaseHandle(pxObject->m_iHandle);
}

void Kelvo_Physics_Object::Reset() { s_xFactory.GetPool().Reset(); }

void Kelvo_Physics_Object::SetDefaultFlagsOfPolysToIgnoreCallback(u16 (*pfnCallback)())
{
	g_pfnDefaultFlagsOfPolysToIgnoreCallback = pfnCallback;
}

// The actor and axial-alignment flags and the friction stay as they were: a body retyped to actor
// does not become axially aligned, and an actor retyped away stays so.
void Kelvo_Physics_Object::ChangeType(KELVO_PHYSICS_OBJECT_TYPE eType)
{
	if (eType == m_eType)
		return;
	// Worked out before m_eType is overwritten, since it needs both the old and the new kind.
	// Static to dynamic gives true, actor to dynamic gives false.
	const bool bStaticChanges = m_eType == KELVO_PHYSICS_OBJECT_STATIC || eType == KELVO_PHYSICS_OBJECT_STATIC;
	m_eType = eType;
	Kelvo_Physics_RigidBodyInstance& rxBody = Body();
	// A plain dynamic body is the case where all three end up false.
	rxBody.m_bActor = eType == KELVO_PHYSICS_OBJECT_ACTOR;
	rxBody.m_bStatic = eType == KELVO_PHYSICS_OBJECT_STATIC;
	rxBody.m_bExternallyControlled = eType == KELVO_PHYSICS_OBJECT_EXTERNALCONTROL;
	rxBody.FlushCachedData();
	rxBody.m_xJumpVelocity.Set(0.0f, 0.0f, 0.0f);
	// The body must leave its old list before it joins another, as it is linked by its own record.
	// Between actor and dynamic it only moves to the head of the same list.
	rxBody.Unlink();
	rxBody.LinkAtHead(ListOfKind(eType));
	if (rxBody.m_bStatic)
		rxBody.m_bAsleep = true;
	else
	{
		// With an inverse mass of 0, ApplyImpulse's mass scaling would turn every impulse into
		// nothing, so a body that becomes dynamic or an actor gets 1. A non-zero value is kept.
		if (!rxBody.m_bExternallyControlled && rxBody.m_fInvMass == 0.0f)
			rxBody.m_fInvMass = 1.0f;
		rxBody.WakeUp();
	}
	// Comes after the kind flags and the inverse mass are settled, so that the tensor is not
	// worked out from the old kind's state.
	rxBody.CalculateInvInertiaTensorDiagonal();
	if (bStaticChanges)
		Kelvo_Physics_System::NotifyOfChangeToStaticObjects();
}

// The comparison is by pointer, so passing the same object again does not rebuild the definition.
// The body's definition is deleted and replaced here, while the collision object stays the
// caller's.
void Kelvo_Physics_Object::SetCollisionObject(const Kelvo_Collision_Object* pxCollision)
{
	if (pxCollision == m_pxCollisionObject)
		return;
	m_pxCollisionObject = pxCollision;
	Kelvo_Physics_RigidBodyInstance& rxBody = Body();
	delete rxBody.m_pxDefinition;
	// Cleared before the early return below, which would otherwise leave the body pointing at the
	// deleted definition.
	rxBody.m_pxDefinition = nullptr;
	// Without an object the body is left without a shape, and the world keeps it out of the step.
	if (!pxCollision)
		return;
	rxBody.m_pxDefinition = new Kelvo_Physics_RigidBodyDefinition(pxCollision);
	rxBody.InitialiseFromDefinition();
}

// Answers with the rendering position, copied into the handle. The reference stays tied to this
// handle's field, and the next call overwrites it.
const Kelvo_Vector_3& Kelvo_Physics_Object::GetPosition()
{
	m_xPosition = Body().GetRenderingPosition().ToVector3();
	return m_xPosition;
}

const Kelvo_Matrix_3x3& Kelvo_Physics_Object::GetOrientation()
{
	// An axially aligned body's orientation is kept in the handle alone; for the others the field
	// is only a copy, refreshed from the body on each call.
	if (!IsAxiallyAligned())
		Body().m_xInstanceOrientation.ToMat3(m_xOrientation);
	return m_xOrientation;
}

void Kelvo_Physics_Object::SetPosition(const Kelvo_Vector_3& xPosition)
{
	if (m_eType == KELVO_PHYSICS_OBJECT_EXTERNALCONTROL)
		Body().SetPosition(Kelvo_AVector3(xPosition));
	else
		Body().TeleportTo(Kelvo_AVector3(xPosition));
}

void Kelvo_Physics_Object::TeleportTo(const Kelvo_Vector_3& xPosition) { Body().TeleportTo(Kelvo_AVector3(xPosition)); }

void Kelvo_Physics_Object::SetOrientation(const Kelvo_Matrix_3x3& xOrientation)
{
	// Must branch on the same flag as GetOrientation, or a value set here would not be the one
	// read back.
	if (IsAxiallyAligned())
		m_xOrientation = xOrientation;
	else
		Body().SetOrientation(ToAMatrix(xOrientation));
}

// Each flag is assigned from its own comparison, so at most one ends up set and
// AXIS_CONSTRAINT_NONE clears all three. The axially aligned flag also decides whether
// GetOrientation and SetOrientation use the handle or the body.
void Kelvo_Physics_Object::SetAxisConstraint(AXIS_CONSTRAINT_ID eConstraint)
{
	Kelvo_Physics_RigidBodyInstance& rxBody = Body();
	rxBody.m_bLockYAxisToBeVertical = eConstraint == AXIS_CONSTRAINT_LOCK_Y_VERTICAL;
	rxBody.m_bAxiallyAligned = eConstraint == AXIS_CONSTRAINT_AXIALLY_ALIGNED;
	rxBody.m_bSelfRighting = eConstraint == AXIS_CONSTRAINT_SELF_RIGHTING;
}

const Kelvo_Bounding_Box& Kelvo_Physics_Object::GetBoundingBox() const { return Body().m_xBoundingBox; }

COLLISION_PROXY Kelvo_Physics_Object::GetCollisionProxy() const { return Body().m_eCollisionProxy; }

void Kelvo_Physics_Object::SetCollisionProxy(COLLISION_PROXY eProxy)
{
	Kelvo_Physics_RigidBodyInstance& rxBody = Body();
	if (eProxy == rxBody.m_eCollisionProxy)
		return;
	// Stored before the calls below, so that the inertia, the test box and the cached data are
	// renewed with the new proxy in place.
	rxBody.m_eCollisionProxy = eProxy;
	rxBody.CalculateInvInertiaTensorDiagonal();
	rxBody.SetCollisionTestAABB(false);
	rxBody.FlushCachedData();
}

u16 Kelvo_Physics_Object::GetFlagsOfPolysToIgnore() const { return Body().m_xEnvironmentCache.GetFlagsOfPolysToIgnore(); }

void Kelvo_Physics_Object::SetFlagsOfPolysToIgnore(u16 usFlags)
{
	Kelvo_Physics_EnvironmentCache& rxCache = Body().m_xEnvironmentCache;
	if (usFlags == rxCache.GetFlagsOfPolysToIgnore())
		return;
	rxCache.SetFlagsOfPolysToIgnore(usFlags);
	rxCache.Flush();
}

void Kelvo_Physics_Object::SetUseAsRestFrame(bool bUseAsRestFrame) { Body().SetUseAsRestFrame(bUseAsRestFrame); }
bool Kelvo_Physics_Object::HasRestFrame() const { return Body().m_pxRestFrame != nullptr; }
// Takes a body number, the other handle's m_iRigidBodyHandle, and not its m_iHandle.
void Kelvo_Physics_Object::SetHandleToIgnore(int iHandle) { Body().m_iHandleToIgnore = iHandle; }
bool Kelvo_Physics_Object::IsIgnore() const { return Body().m_bIgnore; }
void Kelvo_Physics_Object::SetIgnore(bool bIgnore) { Body().SetIgnore(bIgnore); }
