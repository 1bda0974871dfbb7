/*
 * Finds a collision object by trying sources in a fixed order, with a null answer from one source
 * moving GetCollisionObject on to the next. The last source is a box held here, which ends the
 * chain without a null.
 */
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Dynamic_Extents.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_System.h"

Kelvo_Dynamic_Extents::ExtentsHandler Kelvo_Dynamic_Extents::s_pfnProjectHandler = nullptr;

namespace
{
// Built before main and kept for the whole run.
const Kelvo_Collision_Box g_xDefaultBox(-0.3f, 0.3f, -1.8f, 0.0f, -0.3f, 0.3f);
} // namespace

const Kelvo_Collision_Box& Kelvo_Dynamic_Extents::GetDefaultBox() { return g_xDefaultBox; }

const Kelvo_Collision_Object* Kelvo_Dynamic_Extents::GetShapeCollisionObject(unsigned int uShapeHash)
{
	if (uShapeHash == 0)
		return nullptr;
	const Kelvo_Shape* pxShape = Kelvo_Shape_System::s_xHandler.m_xShapeTree.GetDataByHash(uShapeHash, true);
	if (!pxShape)
		return nullptr;
	if (pxShape->m_pxDynamicsCollisionMesh)
		return pxShape->m_pxDynamicsCollisionMesh;
	// Without the flag, a dynamics box the shape may have is passed over in favour of its
	// line-of-sight data.
	if (pxShape->m_uFlags & Kelvo_Shape::kuFlagUseDynamicsBox)
		return pxShape->m_pxDynamicsCollisionData;
	return pxShape->m_pxLOSCollisionData;
}

const Kelvo_Collision_Object* Kelvo_Dynamic_Extents::GetSkinCollisionObject(unsigned int uSkinID)
{
	if (uSkinID == 0)
		return nullptr;
	const Kelvo_Hierarchy_Skin* pxSkin = Kelvo_Animation_System::s_xHandler.GetSkinByHash(uSkinID);
	return pxSkin ? pxSkin->GetCollisionObject() : nullptr;
}

const Kelvo_Collision_Object* Kelvo_Dynamic_Extents::GetCollisionObject(int iType, unsigned int uShapeHash,
																		 unsigned int uGuid)
{
	// A handler that has nothing for this request returns null, and the search goes on as if none
	// were installed.
	if (s_pfnProjectHandler)
		if (const Kelvo_Collision_Object* pxObject = s_pfnProjectHandler(iType, uShapeHash, uGuid))
			return pxObject;
	if (const Kelvo_Collision_Object* pxObject = GetShapeCollisionObject(uShapeHash))
		return pxObject;
	// The skin is read from the entity, so this works for one that is registered and not marked
	// destroyed. ResetCollisionObject passes shape hash 0 for a skinned object, which skips the
	// shape step.
	if (const Kelvo_ServerEntity_PhysicalObject* pxEntity = Kelvo_ServerEntity_PhysicalObject::FindEntity(uGuid))
		if (const Kelvo_Collision_Object* pxObject = GetSkinCollisionObject(pxEntity->m_uSkinID))
			return pxObject;
	return &g_xDefaultBox;
}
