#pragma once
// The payload of messages 98 (start at 0 with profiling) and 99 (start at a time), from a cutscene
// controller to its client half: the cutscene's name hash, the start time, the enabled event groups
// and flags, then three bytes of padding, zeroed.
#include "Kelvo/Independent/Core/Kelvo_BE.h"

enum : u8
{
	KELVO_ACTIVATECUTSCENE_AUTO_STARTED = 0x1,
	KELVO_ACTIVATECUTSCENE_SKIP_MESSAGES_AFTER_LOAD = 0x2,
};

struct Kelvo_Msg_ActivateCutscene
{
	Kelvo_BE<u32> m_uHash;
	Kelvo_BE<f32> m_fTimer;
	Kelvo_BE<u32> m_uEnabledEvents;
	u8 m_ucFlags;
	u8 m_aucPadding[3];
};
static_assert(sizeof(Kelvo_Msg_ActivateCutscene) == 16);
