#pragma once
// What a mixer channel is set to: its volume, its pan and fade (kept, read by no player), whether it
// is muted or soloed and whether its sounds ignore the game's speed.
#include "Kelvo/Independent/Sound/Kelvo_SurroundPan.h"

struct Kelvo_Sound_Mixer_Channel_Settings
{
	f32 m_fVolume = 1.0f;
	Kelvo_SurroundPan m_xSurroundPan;
	bool m_bPanOverride = false;
	bool m_bMute = false;
	bool m_bSolo = false;
	bool m_bIgnoreGameSpeedPitch = false;
};
