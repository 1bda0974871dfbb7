/*
 * Copies a server object's present state into the 96-byte client update.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_MsgData_Destructible_ClientUpdate.h"

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ServerEntity_DestructibleObject.h"

void Vand_MsgData_Destructible_ClientUpdate::FillDestructible(const Vand_ServerEntity_DestructibleObject* pxObject)
{
	typedef Vand_ServerEntity_DestructibleObject SD;
	FillIn_PhysicsObject(pxObject);
	// Asks GetIsTargetable, not the raw flag, so a repair target at full health goes out as 0.
	m_bIsTargetable = pxObject->GetIsTargetable() ? 1 : 0;
	// Padding travels with the payload, so it is set too instead of keeping whatever the buffer
	// held.
	m_aucPadding[0] = m_aucPadding[1] = m_aucPadding[2] = 0;
	m_uMobTargetType = pxObject->m_uMobTargetType;
	m_fInitialHealth = pxObject->m_fInitialHealth;
	m_bIsOnFire = pxObject->HasDestructibleFlag(SD::kuIsOnFire) ? 1 : 0;
	m_bShowHealthBar = pxObject->HasDestructibleFlag(SD::kuShowHealthBar) ? 1 : 0;
	m_bTargetIfHidden = pxObject->HasDestructibleFlag(SD::kuTargetIfHidden) ? 1 : 0;
	m_ucPadding = 0;
}
