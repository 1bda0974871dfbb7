#pragma once
// The client update (message 90, 144 bytes) of the playable characters: the actor's 140 bytes, then
// the server's power. The characters with more to tell their client halves extend it.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor_ClientUpdate.h"

class Vand_ClientEntity_Player;
class Vand_ServerEntity_Player;

struct Vand_Message_Player_ClientUpdate : Vand_Message_Actor_ClientUpdate
{
	// The power, then the actor's 140 bytes.
	void FillIn_Player(const Vand_ServerEntity_Player* pxPlayer);
	// The player's drawn place first, the power, then the actor's part.
	void Extract_Player(Vand_ClientEntity_Player* pxPlayer, f32 fServerTime) const;

	Kelvo_BE<f32> m_fPower;
};
static_assert(sizeof(Vand_Message_Player_ClientUpdate) == 144);
