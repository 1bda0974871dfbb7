/*
 * Derives a body's box measurements from a collision object's bounding box and builds the matching
 * cuboid mesh, which it deletes with itself. The collision object must not be null.
 */
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyDefinition.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBody_ObjectMesh.h"

Kelvo_Physics_RigidBodyDefinition::Kelvo_Physics_RigidBodyDefinition(const Kelvo_Collision_Object* pxCollisionObject)
{
	const Kelvo_Bounding_Box& B = pxCollisionObject->m_xBoundingBox;
	m_pxObjectMesh = Kelvo_Physics_RigidBody_ObjectMesh::CreateCuboid(B);
	// On an axis running from -1 to 3, the half extent is 2 and the centre offset 1.
	m_fOBBHalfExtentsX = 0.5f * (B.MaxX - B.MinX);
	m_fOBBHalfExtentsY = 0.5f * (B.MaxY - B.MinY);
	m_fOBBHalfExtentsZ = 0.5f * (B.MaxZ - B.MinZ);
	m_xOBBCentreOffset.Set(0.5f * (B.MinX + B.MaxX), 0.5f * (B.MinY + B.MaxY), 0.5f * (B.MinZ + B.MaxZ));
	m_pxCollisionMesh = pxCollisionObject->GetMesh();
}

Kelvo_Physics_RigidBodyDefinition::~Kelvo_Physics_RigidBodyDefinition() { delete m_pxObjectMesh; }

f32 Kelvo_Physics_RigidBodyDefinition::GetMinimumRadius() const
{
	return Kelvo_Maths::Min(m_fOBBHalfExtentsX, Kelvo_Maths::Min(m_fOBBHalfExtentsY, m_fOBBHalfExtentsZ));
}

f32 Kelvo_Physics_RigidBodyDefinition::GetMaximumRadius() const
{
	// This is not the distance to a corner: half extents 1, 2 and 3 give 3, while a corner lies
	// about 3.74 from the centre.
	return Kelvo_Maths::Max(m_fOBBHalfExtentsX, Kelvo_Maths::Max(m_fOBBHalfExtentsY, m_fOBBHalfExtentsZ));
}
