#pragma once
// The fourth character's message records: the mob order (0x804B, 4 bytes), from her client half to
// her server half and passed back to the client half, naming the target.
#include "Kelvo/Independent/Core/Kelvo_BE.h"

struct Vand_Msg_HaldaMobOrder
{
	static constexpr u16 MSG_ID = 0x804B;

	Kelvo_BE<u32> m_uTargetGuid;
};
static_assert(sizeof(Vand_Msg_HaldaMobOrder) == 4);
