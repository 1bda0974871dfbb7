#pragma once
// A named set of channel settings that the mixer switches to at once or with a fade. Its own master
// volume is kept and not applied.
#include "Kelvo/Independent/Core/Kelvo_HeapArray.h"

struct Kelvo_Sound_Mixer_ChannelPreset;

class Kelvo_Sound_Mixer_Preset
{
public:
	// Files the preset in the mixer's preset tree under its name's hash (not when the hash is there).
	explicit Kelvo_Sound_Mixer_Preset(const char* szName);
	~Kelvo_Sound_Mixer_Preset();
	Kelvo_Sound_Mixer_Preset(const Kelvo_Sound_Mixer_Preset&) = delete;
	Kelvo_Sound_Mixer_Preset& operator=(const Kelvo_Sound_Mixer_Preset&) = delete;

	Kelvo_HeapArray<Kelvo_Sound_Mixer_ChannelPreset*> m_xChannelsArray; // owned
	f32 m_fMasterVolume = 0.0f;
	u32 m_uHashID;
};
