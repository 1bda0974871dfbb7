// Binding a body to its definition, its inverse inertia in body and world space, and the queries of
// its box that the collision code asks.
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_OBB.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBody_ObjectMesh.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyDefinition.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_SphereGroup.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

namespace
{
// Half extents and sphere radii below this are raised to it, so that a flat or tiny body does not get
// an enormous inverse inertia.
const f32 kfMinimumInertiaRadius = 0.05f;

// Inverse inertia of a solid box about one axis, from the inverse mass m and the half extents b
// and c along the other two. With m = 0.5 and b = c = 1 it gives 1.5 / 2 = 0.75.
f32 BoxTerm(f32 m, f32 b, f32 c) { return 3.0f * m / (b * b + c * c); }
} // namespace

// Needs the definition, position and orientation to be set already, since the centre of mass and
// the corners are worked out from them.
void Kelvo_Physics_RigidBodyInstance::InitialiseFromDefinition()
{
	if (m_bStatic)
		Kelvo_Physics_System::NotifyOfChangeToStaticObjects();
	DestroyContactClusters();
	m_xCentreOfMass = CentreOfMassAt(m_xInstancePosition);
	m_xPreviousCentreOfMass = m_xCentreOfMass;
	// The body owns both arrays, and their length follows the mesh, so a new definition means new
	// arrays.
	delete[] m_pxObjectVertexPosition;
	delete[] m_pxObjectVertexPrevPosition;
	const Kelvo_Physics_RigidBody_ObjectMesh& rxMesh = *m_pxDefinition->GetObjectMesh();
	const u32 uVertices = rxMesh.GetNumberOfVertices();
	m_pxObjectVertexPosition = new Kelvo_AVector3[uVertices];
	m_pxObjectVertexPrevPosition = new Kelvo_AVector3[uVertices];
	for (u32 i = 0; i < uVertices; ++i)
	{
		m_pxObjectVertexPosition[i] = rxMesh.GetVertexPosition(i) * m_xInstanceOrientation + m_xInstancePosition;
		// Equal corners in both arrays mean the first step sees no movement from an earlier place.
		m_pxObjectVertexPrevPosition[i] = m_pxObjectVertexPosition[i];
	}
	m_bPrevPositionValid = true;
	m_xStaticContactMemo.m_bValid = false;
	m_xEnvironmentCache.Flush();
	CalculateInvInertiaTensorDiagonal();
	SetCollisionTestAABB(false);
}

void Kelvo_Physics_RigidBodyInstance::SetInvMass(f32 fInvMass)
{
	m_fInvMass = fInvMass;
	// The diagonal scales with the inverse mass, so it and the world tensor would be out of date
	// without this.
	CalculateInvInertiaTensorDiagonal();
}

void Kelvo_Physics_RigidBodyInstance::CalculateInvInertiaTensorDiagonal()
{
	if (!m_pxDefinition)
		m_xInvInertiaTensorDiagonal = Kelvo_Maths::ZeroAVector3;
	else if (m_eCollisionProxy == COLLISION_PROXY_SPHERE)
	{
		// A solid sphere's inverse inertia is 2.5 m / r^2. At inverse mass 1 a radius of 0.01 is
		// raised to 0.05 and gives 1000 instead of 25000.
		const f32 r = Kelvo_Maths::Max(Kelvo_Physics_SphereGroup(*this).GetSphereRadius(), kfMinimumInertiaRadius);
		const f32 d = 2.5f * GetInvMass(true) / (r * r);
		m_xInvInertiaTensorDiagonal.Set(d, d, d);
	}
	else
	{
		const f32 m = GetInvMass(true);
		const f32 hx = Kelvo_Maths::Max(m_pxDefinition->GetOBBHalfExtentsX(), kfMinimumInertiaRadius);
		const f32 hy = Kelvo_Maths::Max(m_pxDefinition->GetOBBHalfExtentsY(), kfMinimumInertiaRadius);
		const f32 hz = Kelvo_Maths::Max(m_pxDefinition->GetOBBHalfExtentsZ(), kfMinimumInertiaRadius);
		// Each axis takes the half extents of the other two. Sphere stacks are treated as boxes
		// here too.
		m_xInvInertiaTensorDiagonal.Set(BoxTerm(m, hy, hz), BoxTerm(m, hx, hz), BoxTerm(m, hx, hy));
	}
	CalculateWorldInvInertiaTensor();
}

// Has to run again whenever the orientation or the diagonal changes, as the contact solver reads
// the stored result.
void Kelvo_Physics_RigidBodyInstance::CalculateWorldInvInertiaTensor()
{
	if ((m_bActor && !m_bActor_MoveAsVehicle) || !IsDynamic())
	{
		// With a zero tensor an impulse cannot change the spin of such a body.
		m_xWorldInvInertiaTensor.Zero();
		return;
	}
	// R.diag(D).Rt is the sum over the body axes k of D[k] col_k col_k^t.
	const Kelvo_AMatrix3x3& R = m_xInstanceOrientation;
	const Kelvo_AVector3 a = R.m_xCol1 * m_xInvInertiaTensorDiagonal.m_fX;
	const Kelvo_AVector3 b = R.m_xCol2 * m_xInvInertiaTensorDiagonal.m_fY;
	const Kelvo_AVector3 c = R.m_xCol3 * m_xInvInertiaTensorDiagonal.m_fZ;
	// For a quarter turn about Z, with columns (0, 1, 0), (-1, 0, 0), (0, 0, 1) and diagonal (1,
	// 2, 3), the result is diagonal (2, 1, 3): the X and Y terms change places.
	m_xWorldInvInertiaTensor.m_xCol1 = a * R.m_xCol1.m_fX + b * R.m_xCol2.m_fX + c * R.m_xCol3.m_fX;
	m_xWorldInvInertiaTensor.m_xCol2 = a * R.m_xCol1.m_fY + b * R.m_xCol2.m_fY + c * R.m_xCol3.m_fY;
	m_xWorldInvInertiaTensor.m_xCol3 = a * R.m_xCol1.m_fZ + b * R.m_xCol2.m_fZ + c * R.m_xCol3.m_fZ;
}

Kelvo_AVector3 Kelvo_Physics_RigidBodyInstance::GetHalfExtents() const
{
	// Without a definition the box shrinks to a point at the centre of mass.
	return m_pxDefinition ? m_pxDefinition->GetOBBHalfExtents() : Kelvo_Maths::ZeroAVector3;
}

u32 Kelvo_Physics_RigidBodyInstance::GetSupportFeature(Kelvo_AVector3* pxSupportPoints,
													   const Kelvo_AVector3& xAxis) const
{
	// Built afresh from the current centre and orientation, so the answer does not depend on the
	// corner arrays having been placed.
	return Kelvo_OBB(GetHalfExtents(), m_xCentreOfMass, m_xInstanceOrientation)
		.GetSupportFeature(pxSupportPoints, xAxis);
}
