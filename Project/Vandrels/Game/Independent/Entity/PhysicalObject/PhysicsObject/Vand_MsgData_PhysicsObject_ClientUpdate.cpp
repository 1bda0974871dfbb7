/*
 * Zeroes the update, has the physical-object part fill its bytes, then adds opacity and flags; the
 * zeroing must come first or it would wipe those bytes.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_MsgData_PhysicsObject_ClientUpdate.h"

#include <cstring>

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ServerEntity_PhysicsObject.h"

void Vand_MsgData_PhysicsObject_ClientUpdate::FillIn_PhysicsObject(const Vand_ServerEntity_PhysicsObject* pxObject)
{
	std::memset(static_cast<void*>(this), 0, sizeof(*this));
	FillIn_PhysicalObject(pxObject);
	m_fAlpha = pxObject->m_fAlpha;
	m_uVandPhysicsObjectFlags = pxObject->m_uAllVandPhysicsObjectFlags;
}
