/*
 * Fills the usable object's client update from the server object, physics part first, then the
 * auto-use byte.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_MsgData_UsableObject_ClientUpdate.h"

#include <cstring>

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ServerEntity_UsableObject.h"

void Vand_MsgData_UsableObject_ClientUpdate::FillUsable(const Vand_ServerEntity_UsableObject* pxObject)
{
	// Clearing must come first, or it would wipe the physics part.
	std::memset(static_cast<void*>(this), 0, sizeof(*this));
	FillIn_PhysicsObject(pxObject);
	m_bAutoUse = pxObject->GetAutoUse() ? 1 : 0;
}
