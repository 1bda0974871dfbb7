#pragma once
// The mob-follow message (0x803B, 16 bytes), from a character to each member of the mob: the actor
// the mob now follows. The bytes around it are not written (0).
#include "Kelvo/Independent/Core/Kelvo_BE.h"

struct Vand_Msg_MobFollow
{
	static constexpr u16 MSG_ID = 0x803B;

	u8 m_aucUnused0[8];
	Kelvo_BE<u32> m_uFollowGuid;
	u8 m_aucUnused1[4];
};
static_assert(sizeof(Vand_Msg_MobFollow) == 16);
