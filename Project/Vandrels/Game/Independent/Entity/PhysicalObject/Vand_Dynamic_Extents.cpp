#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Dynamic_Extents.h"

#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Dynamic_Extents.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"

// Built before main: the default box, then the twelve in index order. Each is MinX, MaxX, MinY, MaxY,
// MinZ, MaxZ; +Y is down, so a box from Y -2 to 0 stands 2 high above the feet.
const Kelvo_Collision_Box Vand_Dynamic_Extents::s_xDefaultCollisionObject(-0.3f, 0.3f, -2.0f, 0.0f, -0.3f, 0.3f);
const Kelvo_Collision_Box Vand_Dynamic_Extents::s_axCollisionBoxes[kiNumberOfCollisionBoxes] = {
	Kelvo_Collision_Box(-0.3f, 0.3f, -1.8f, 0.0f, -0.3f, 0.3f),		  // the Grumbol, and unknown types
	Kelvo_Collision_Box(-0.4f, 0.4f, -0.4f, 0.4f, -0.4f, 0.4f),		  // Tovik's ball
	Kelvo_Collision_Box(-0.05f, 0.05f, -0.05f, 0.05f, -0.05f, 0.05f), // by index only
	Kelvo_Collision_Box(-0.4f, 0.4f, -2.0f, 0.0f, -0.4f, 0.4f),		  // a fat adult
	Kelvo_Collision_Box(-0.3f, 0.3f, -2.0f, 0.0f, -0.3f, 0.3f),		  // a slim adult
	Kelvo_Collision_Box(-0.3f, 0.3f, -1.2f, 0.0f, -0.3f, 0.3f),		  // a kid
	Kelvo_Collision_Box(-0.3f, 0.3f, -0.35f, 0.03f, -0.5f, 0.5f),	  // Tillow
	Kelvo_Collision_Box(-1.75f, 1.75f, -9.0f, 0.0f, -1.75f, 1.75f),	  // by index only
	Kelvo_Collision_Box(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f),		  // helium Tovik
	Kelvo_Collision_Box(-1.0f, 1.0f, -3.2f, -0.2f, -1.0f, 1.0f),	  // Dorvenna
	Kelvo_Collision_Box(-0.9f, 0.9f, -2.5f, 0.0f, -0.9f, 0.9f),		  // gummi Tovik
	Kelvo_Collision_Box(-0.5f, 0.5f, -2.5f, 0.0f, -0.5f, 0.5f),		  // the last bounding-box type
};

const Kelvo_Collision_Object* Vand_Dynamic_Extents::GetCollisionObject_ExtentsHandler(int iBBIndex, unsigned int uShapeHash,
																					   unsigned int uGuid)
{
	if (const Kelvo_Collision_Object* pxObject = Kelvo_Dynamic_Extents::GetShapeCollisionObject(uShapeHash))
		return pxObject;
	if (iBBIndex >= 0 && iBBIndex < kiNumberOfCollisionBoxes)
		return &s_axCollisionBoxes[iBBIndex];
	if (const Vand_ServerEntity_PhysicalObject* pxEntity = Vand_ServerEntity_PhysicalObject::FindEntity(uGuid))
		if (const Kelvo_Collision_Object* pxObject = Kelvo_Dynamic_Extents::GetSkinCollisionObject(pxEntity->m_uSkinID))
			return pxObject;
	return &s_xDefaultCollisionObject;
}
