#pragma once
// The second character's client update (message 90, 160 bytes): the player's 144 bytes, then the
// server's cape fall allowance and the low bytes of the counted ammunition, types 2 to 13 in order.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Message_Player_ClientUpdate.h"

class Vand_ClientEntity_Jorv;
class Vand_ServerEntity_Jorv;

struct Vand_Message_Jorv_ClientUpdate : Vand_Message_Player_ClientUpdate
{
	static constexpr u32 kuNumAmmoCounts = 12; // byte k is type k + 2

	// The player's part, the fall allowance, then the twelve counts.
	void FillIn_Jorv(const Vand_ServerEntity_Jorv* pxJorv);
	// The player's part with the server's time, the fall allowance, then the twelve counts.
	void Extract_Jorv(Vand_ClientEntity_Jorv* pxJorv, f32 fServerTime) const;

	Kelvo_BE<f32> m_fMaxCapeFallSpeed;
	u8 m_aucAmmoCounts[kuNumAmmoCounts];
};
static_assert(sizeof(Vand_Message_Jorv_ClientUpdate) == 160);
