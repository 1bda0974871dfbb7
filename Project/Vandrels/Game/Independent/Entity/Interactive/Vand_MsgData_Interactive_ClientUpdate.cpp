/*
 * Turns an interactive object's server state into the payload of its client update, with the
 * origin already worked out in world space.
 */
#include "Project/Vandrels/Game/Independent/Entity/Interactive/Vand_MsgData_Interactive_ClientUpdate.h"

#include "Project/Vandrels/Game/Independent/Entity/Interactive/Vand_ServerEntity_Interactive.h"

void Vand_MsgData_Interactive_ClientUpdate::FillInteractive(const Vand_ServerEntity_Interactive* pxObject)
{
	FillUsable(pxObject);
	typedef Vand_ServerEntity_Interactive SI;
	const u32 uFlags = pxObject->m_uInteractiveFlags;
	m_uSoundUseHash = (uFlags & SI::kuUseSoundShouldPlay) ? pxObject->m_uSoundUseHash : 0u;
	m_uSoundDoneHash = (uFlags & SI::kuDoneSoundShouldPlay) ? pxObject->m_uSoundDoneHash : 0u;
	// Copied one by one because each element converts from a plain u32 to the message's Kelvo_BE
	// form.
	for (u32 i = 0; i < SI::kuNumVandrels; ++i)
		m_auPlayerAnimHashes[i] = pxObject->m_auPlayerAnimHashes[i];
	m_xOriginPos.Set(pxObject->GetOriginPosition());
	m_fOriginHeading = pxObject->GetOriginHeading();
}
