// One fixed step of an awake dynamic body that is not an actor: drag and the step's velocity change,
// the answers to the contacts left from the previous step, a swept guard against tunnelling through
// the static world for fast bodies, then the move of the centre of mass and the turn.
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_ContactCluster.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyDefinition.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_SphereGroup.h"

namespace
{
// The cache around a swept path holds this much more than the path's box.
const f32 kfSweepCacheMargin = 0.1f;
// A swept body travels this far beyond the distance its sphere may go, so that it reaches the
// surface it hit and the contact tests find it.
const f32 kfSweepOvershoot = 0.01f;
} // namespace

void Kelvo_Physics_RigidBodyInstance::MoveBase()
{
	if (m_pxDefinition)
		KeepVertexPositionsAsPrevious();
	ClearObstructionFlags();
	if (!m_bExternallyControlled)
	{
		MoveWithRestFrame();
		m_xLinearVelocity = m_xLinearVelocity * m_fDrag + m_xForceEffect;
		m_xAngularVelocity *= m_fAngularDrag;
		AnswerRemainingContacts();
		m_xPreviousCentreOfMass = m_xCentreOfMass;
		m_xCentreOfMass += m_xLinearVelocity * SweptFraction();
		Turn();
	}
	SetCollisionTestAABB(false);
}

void Kelvo_Physics_RigidBodyInstance::AnswerRemainingContacts()
{
	const Kelvo_AVector3& g = GetGravityDirection();
	for (const Kelvo_Physics_ContactCluster* px = m_xContactClusterList.m_pxClusterHead; px; px = px->m_pxNextCluster)
	{
		const Kelvo_AVector3& n = px->GetContactNormal();
		if (n * g < kfFloorCosine && n * m_xLinearVelocity < 0.0f)
			m_bIsInContactWithFloor = true;
		CalculateCollisionResponses(px, true);
	}
}

f32 Kelvo_Physics_RigidBodyInstance::SweptFraction()
{
	Kelvo_AVector3 u = m_xLinearVelocity;
	const f32 s = u.NormaliseReturningMagnitude();
	if (!m_pxDefinition || !(s > m_pxDefinition->GetMinimumRadius()))
		return 1.0f;
	m_xBoundingBox.Reset();
	m_xBoundingBox.Set(m_xCentreOfMass.ToVector3());
	m_xBoundingBox.Set((m_xCentreOfMass + m_xLinearVelocity).ToVector3());
	m_xBoundingBox.Grow(m_pxDefinition->GetMaximumRadius());
	m_xEnvironmentCache.Update(m_xBoundingBox, kfSweepCacheMargin);
	Kelvo_AVector3 xNormal;
	u32 uFaceID;
	bool bHitEdge;
	const f32 d = Kelvo_Physics_SphereGroup(*this).SweptSpheresVsEnvironment(u, s, m_xEnvironmentCache, xNormal,
																			 uFaceID, bHitEdge);
	const f32 m = Kelvo_Maths::Min(d + kfSweepOvershoot, s);
	if (!(m < s))
		return 1.0f;
	m_bHasHitSomething = true;
	return m / s;
}

// The angular velocity is one step's rotation.
void Kelvo_Physics_RigidBodyInstance::Turn()
{
	TurnBy(m_xAngularVelocity);
	HandleOrientationConstraints();
	CalculateWorldInvInertiaTensor();
}

void Kelvo_Physics_RigidBodyInstance::TurnBy(const Kelvo_AVector3& xRotation)
{
	Kelvo_AMatrix3x3 xTilde;
	xTilde.Tilde(xRotation);
	m_xInstanceOrientation.Add(xTilde * m_xInstanceOrientation);
	m_xInstanceOrientation.Orthogonalise();
}
