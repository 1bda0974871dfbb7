#pragma once
// The third character's client update (message 90, 148 bytes): the player's 144 bytes, then the hand
// level and whether a hand power is in use.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Message_Player_ClientUpdate.h"

class Vand_ClientEntity_Wenn;
class Vand_ServerEntity_Wenn;

struct Vand_Message_Wenn_ClientUpdate : Vand_Message_Player_ClientUpdate
{
	// The player's part, then the hand's two fields; the padding byte is left as it is.
	void FillIn_Wenn(const Vand_ServerEntity_Wenn* pxWenn);
	// The player's part first, then the hand's two fields.
	void Extract_Wenn(Vand_ClientEntity_Wenn* pxWenn, f32 fServerTime) const;

	Kelvo_BE<s16> m_sCurrentHandOfZantorLevel;
	u8 m_bUsingHoZ; // lowest bit
	u8 m_ucPad;
};
static_assert(sizeof(Vand_Message_Wenn_ClientUpdate) == 148);
