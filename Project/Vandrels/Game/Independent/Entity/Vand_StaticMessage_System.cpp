/*
 * Decides whether a static message may go by testing its two player-count flags against the number
 * of local players at the moment of the call.
 */
#include "Project/Vandrels/Game/Independent/Entity/Vand_StaticMessage_System.h"

#include "Kelvo/Independent/Entity/Kelvo_StaticMessage.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"

bool Vand_StaticMessage_System::MessageFilterCallback(const Kelvo_StaticMessage* pxMessage)
{
	if (pxMessage->m_uFlags & Kelvo_StaticMessage::FLAG_ONE_PLAYER_HELD_BACK)
		return Vand_Settings::s_uNumberOfLocalPlayers != 1;
	// Reached only when the first flag is clear.
	if (pxMessage->m_uFlags & Kelvo_StaticMessage::FLAG_TWO_PLAYERS_HELD_BACK)
		return Vand_Settings::s_uNumberOfLocalPlayers <= 1;
	return true;
}
