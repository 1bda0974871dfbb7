/*
 * Copies a server pickup into its client update, gating each sound by its play flag; the flags are
 * only read here, so the caller has to clear them after filling or the sounds would be sent again.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_MsgData_PickupObject_ClientUpdate.h"

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_ServerEntity_PickupObject.h"

void Vand_MsgData_PickupObject_ClientUpdate::FillPickup(const Vand_ServerEntity_PickupObject* pxPickup)
{
	typedef Vand_ServerEntity_PickupObject SP;
	FillUsable(pxPickup);
	const bool bUse = pxPickup->HasPickupFlag(SP::kuUseSoundShouldPlay);
	m_uSoundUseHash = bUse ? pxPickup->m_uSoundUseHash : 0u;
	m_xSoundUsePosition.Set(bUse ? pxPickup->m_xSoundUsePosition : Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
	m_uSoundBounceHash = pxPickup->HasPickupFlag(SP::kuBounceSoundShouldPlay) ? pxPickup->m_uSoundBounceHash : 0u;
	m_eType = pxPickup->m_eType;
}
