#pragma once
// A body's shape for the simulation, made from a collision object's bounding box whatever the
// object: the box's half extents and its centre's offset from the body's reference point (the
// object's origin), the cuboid object mesh of the box, and the object's own collision mesh when it
// is one (not owned; polygonal bodies test against it). The body owns its definition, and the
// definition owns its mesh.
#include "Kelvo/Independent/Core/Maths/Kelvo_AVector3.h"

class Kelvo_CollisionMesh;
class Kelvo_Collision_Object;
class Kelvo_Physics_RigidBody_ObjectMesh;

class Kelvo_Physics_RigidBodyDefinition
{
public:
	Kelvo_Physics_RigidBody_ObjectMesh* m_pxObjectMesh;
	f32 m_fOBBHalfExtentsX, m_fOBBHalfExtentsY, m_fOBBHalfExtentsZ;
	Kelvo_AVector3 m_xOBBCentreOffset; // body space
	const Kelvo_CollisionMesh* m_pxCollisionMesh;

	explicit Kelvo_Physics_RigidBodyDefinition(const Kelvo_Collision_Object* pxCollisionObject);
	// Frees the object mesh.
	~Kelvo_Physics_RigidBodyDefinition();
	Kelvo_Physics_RigidBodyDefinition(const Kelvo_Physics_RigidBodyDefinition&) = delete;
	Kelvo_Physics_RigidBodyDefinition& operator=(const Kelvo_Physics_RigidBodyDefinition&) = delete;

	f32 GetOBBHalfExtentsX() const { return m_fOBBHalfExtentsX; }
	f32 GetOBBHalfExtentsY() const { return m_fOBBHalfExtentsY; }
	f32 GetOBBHalfExtentsZ() const { return m_fOBBHalfExtentsZ; }
	Kelvo_AVector3 GetOBBHalfExtents() const
	{
		return Kelvo_AVector3(m_fOBBHalfExtentsX, m_fOBBHalfExtentsY, m_fOBBHalfExtentsZ);
	}
	const Kelvo_AVector3& GetOBBCentreOffset() const { return m_xOBBCentreOffset; }
	const Kelvo_CollisionMesh* GetCollisionMesh() const { return m_pxCollisionMesh; }
	const Kelvo_Physics_RigidBody_ObjectMesh* GetObjectMesh() const { return m_pxObjectMesh; }
	// The smallest and the largest half extent.
	f32 GetMinimumRadius() const;
	f32 GetMaximumRadius() const;
};
