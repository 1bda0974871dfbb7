/*
 * Snapshots a player's pose and pending requests into the command record; the movement input is
 * left untouched.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player_CommandMessage.h"

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

void Vand_ClientEntity_Player_CommandMessage::FillIn_Command(const Vand_ClientEntity_Player* pxPlayer)
{
	typedef Vand_ClientEntity_Player P;
	m_xPosition.Set(pxPlayer->GetCurrentPosition());
	m_fOrientY = pxPlayer->m_fOrientY;
	// Three punch requests share one bit, so the record doesn't tell which was asked.
	const bool bPunch = pxPlayer->IsPlayerPunch1Requested() || pxPlayer->IsPlayerPunch2Requested() ||
						pxPlayer->IsPlayerPunch3Requested();
	// Clears the four request bits so none goes stale: 0xA0000005 with only berserk requested
	// becomes 0x10000005.
	u32 uFlags = u32(m_uFlags) & kuSpareBits;
	uFlags |= pxPlayer->HasActorFlag(P::kuUseRequested) ? kuUse : 0u;
	uFlags |= pxPlayer->HasActorFlag(P::kuPlayerSwitchRequested) ? kuPlayerSwitch : 0u;
	uFlags |= bPunch ? kuPunchRequested : 0u;
	uFlags |= pxPlayer->IsBerserkRequested() ? kuBerserkRequested : 0u;
	m_uFlags = uFlags;
}
