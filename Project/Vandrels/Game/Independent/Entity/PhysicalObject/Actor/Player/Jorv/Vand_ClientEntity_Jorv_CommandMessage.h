#pragma once
// The second character's command (message 0x8042, 36 bytes): the player's 32 bytes, then one byte
// that says whether the costume is on, and three bytes of padding sent as 0.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player_CommandMessage.h"

class Vand_ClientEntity_Jorv;

struct Vand_ClientEntity_Jorv_CommandMessage : Vand_ClientEntity_Player_CommandMessage
{
	// The player's part, then the costume byte.
	void FillIn_JorvCommand(const Vand_ClientEntity_Jorv* pxJorv);

	u8 m_bIsJorvman; // 1 while the costume's time is above 0, else 0; any byte may arrive
	u8 m_aucPadding[3];
};
static_assert(sizeof(Vand_ClientEntity_Jorv_CommandMessage) == 36);
