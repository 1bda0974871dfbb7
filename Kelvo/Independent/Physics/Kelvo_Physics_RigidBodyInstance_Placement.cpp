// Moving a body from outside the simulation (a teleport, or a swept placement whose path the next
// step sees), turning it, and its velocities and gravity.
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Pairing.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBody_ObjectMesh.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyDefinition.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

// Places and turns a body from outside the step, and reads or sets its motion. A new position is
// first turned into a centre of mass, because CalculateRenderingPosition later derives the
// position back from that centre. Both placements then rebuild the test box; they differ in
// whether the old corners become the previous ones before that, or the new ones afterwards.
void Kelvo_Physics_RigidBodyInstance::BeforePlacement()
{
	if (m_bStatic)
		Kelvo_Physics_System::NotifyOfChangeToStaticObjects();
	if (!m_bExternallyControlled)
	{
		FlushCachedData();
		Kelvo_Physics_Pairing::DeletePairingsUsingInstance(this);
	}
	else
		WakeUp();
}

void Kelvo_Physics_RigidBodyInstance::KeepVertexPositionsAsPrevious()
{
	const u32 uVertices = m_pxDefinition->GetObjectMesh()->GetNumberOfVertices();
	for (u32 i = 0; i < uVertices; ++i)
		m_pxObjectVertexPrevPosition[i] = m_pxObjectVertexPosition[i];
	m_bPrevPositionValid = true;
	// The memo's key holds whether previous corners are valid but not their values, so it could
	// not notice this copy.
	m_xStaticContactMemo.m_bValid = false;
}

Kelvo_AVector3 Kelvo_Physics_RigidBodyInstance::CentreOfMassAt(const Kelvo_AVector3& xPosition) const
{
	return xPosition + m_pxDefinition->GetOBBCentreOffset() * m_xInstanceOrientation;
}

void Kelvo_Physics_RigidBodyInstance::SetPosition(const Kelvo_AVector3& xNewPosition)
{
	BeforePlacement();
	m_xInstancePosition = xNewPosition;
	if (!m_pxDefinition)
		return;
	m_xPreviousCentreOfMass = m_xCentreOfMass;
	m_xCentreOfMass = CentreOfMassAt(xNewPosition);
	// Must come before the box is built: the array still holds the old corners, so a box made from
	// vertices spans both places.
	KeepVertexPositionsAsPrevious();
	SetCollisionTestAABB(false);
}

void Kelvo_Physics_RigidBodyInstance::TeleportTo(const Kelvo_AVector3& xNewPosition)
{
	if (xNewPosition == m_xInstancePosition)
		return;
	BeforePlacement();
	m_xInstancePosition = xNewPosition;
	if (!m_pxDefinition)
		return;
	m_xCentreOfMass = m_xPreviousCentreOfMass = CentreOfMassAt(xNewPosition);
	// Keeps the old corners out of a box made from vertices; the new ones become the previous ones
	// only after it is built.
	m_bPrevPositionValid = false;
	SetCollisionTestAABB(false);
	KeepVertexPositionsAsPrevious();
}

void Kelvo_Physics_RigidBodyInstance::SetOrientation(const Kelvo_AMatrix3x3& xNewOrientation)
{
	if (m_bStatic)
		Kelvo_Physics_System::NotifyOfChangeToStaticObjects();
	else if (m_bExternallyControlled)
		WakeUp();
	// Derived with the old orientation, so the body turns about its position, not its centre of
	// mass. With position 0 and offset (0, 1, 0), a half turn about X takes the centre to (0, -1,
	// 0).
	CalculateRenderingPosition();
	m_xInstanceOrientation = xNewOrientation;
	CalculateWorldInvInertiaTensor();
	if (!m_pxDefinition)
		return;
	// Carried over the turn, so that the swing of the centre does not count as movement in
	// CheckSleepStatus.
	const Kelvo_AVector3 xPreviousOffset = m_xPreviousCentreOfMass - m_xCentreOfMass;
	m_xCentreOfMass = CentreOfMassAt(m_xInstancePosition);
	m_xPreviousCentreOfMass = m_xCentreOfMass + xPreviousOffset;
	SetCollisionTestAABB(false);
	KeepVertexPositionsAsPrevious();
}

void Kelvo_Physics_RigidBodyInstance::GetVelocitiesOfBody(Kelvo_AVector3& xLinear, Kelvo_AVector3& xAngular) const
{
	xLinear = m_xLinearVelocity;
	xAngular = m_xAngularVelocity;
}

// Leaves the sleep state alone: a sleeping body stays asleep.
void Kelvo_Physics_RigidBodyInstance::SetVelocitiesOfBody(const Kelvo_AVector3& xLinear, const Kelvo_AVector3& xAngular)
{
	m_xLinearVelocity = xLinear;
	m_xAngularVelocity = xAngular;
}

void Kelvo_Physics_RigidBodyInstance::ZeroMomentum()
{
	m_xLinearVelocity = m_xAngularVelocity = m_xJumpVelocity = Kelvo_Maths::ZeroAVector3;
}

Kelvo_AVector3 Kelvo_Physics_RigidBodyInstance::CalculateVelocityOfPointOnBody(const Kelvo_AVector3& xPoint) const
{
	Kelvo_AVector3 xVelocity;
	CalculateVelocityOfRelativePointOnBody(xPoint - m_xCentreOfMass, xVelocity);
	return xVelocity;
}

const Kelvo_AVector3& Kelvo_Physics_RigidBodyInstance::GetGravityDirection() const
{
	return m_bUseOwnGravityDirection ? m_xOwnGravityDirection : Kelvo_Physics_System::GetGravityDirection();
}
