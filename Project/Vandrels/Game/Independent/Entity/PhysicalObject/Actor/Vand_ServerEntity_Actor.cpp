#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"

#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"

void Vand_ServerEntity_Actor::TeleportTo(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation, bool)
{
	if (!m_pxDynamicObject)
		return;
	m_pxDynamicObject->TeleportTo(xPosition);
	m_pxDynamicObject->SetOrientation(xOrientation);
}
