#pragma once
// The fourth character's command (message 0x8042, 36 bytes): the player's 32 bytes, then where the
// fifth character is as the client half has it (a VAND_HALDA_TILLOW_STATE), from which the server half
// hands him over and takes him back.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player_CommandMessage.h"

class Vand_ClientEntity_Halda;

struct Vand_ClientEntity_Halda_CommandMessage : Vand_ClientEntity_Player_CommandMessage
{
	// The player's part, then the client's state of the fifth character.
	void FillIn_HaldaCommand(const Vand_ClientEntity_Halda* pxHalda);

	Kelvo_BE<u32> m_eTillowState;
};
static_assert(sizeof(Vand_ClientEntity_Halda_CommandMessage) == 36);
