#pragma once
// The owner message (0x8036, 4 bytes): the local player GUID (1000 or 1001) that now controls a
// character, or 999 when its buddy takes it over. Sent to the server half, which forwards it to the
// client half.
#include "Kelvo/Independent/Core/Kelvo_BE.h"

struct Vand_Msg_Owner
{
	static constexpr u16 MSG_ID = 0x8036;

	Kelvo_BE<u32> m_uOwnerGuid;
};
static_assert(sizeof(Vand_Msg_Owner) == 4);
