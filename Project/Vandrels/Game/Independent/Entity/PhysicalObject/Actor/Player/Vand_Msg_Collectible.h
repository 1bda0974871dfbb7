#pragma once
// A collectible found (message 0x804E, 8 bytes), to the client half of the character that collected
// it: the pickup kind (VAND_PICKUPS) and the collectible's index within the level.
#include "Kelvo/Independent/Core/Kelvo_BE.h"

struct Vand_Msg_Collectible
{
	static constexpr u16 MSG_ID = 0x804E;

	Kelvo_BE<u32> m_ePickupKind;
	Kelvo_BE<u32> m_uCollectibleIndex;
};
static_assert(sizeof(Vand_Msg_Collectible) == 8);
