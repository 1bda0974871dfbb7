#pragma once
// One channel's settings in a mixer preset, by the channel's name hash.
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_Channel_Settings.h"

struct Kelvo_Sound_Mixer_ChannelPreset
{
	Kelvo_Sound_Mixer_Channel_Settings m_xSettings;
	u32 m_uChannelHashID = 0;
};
