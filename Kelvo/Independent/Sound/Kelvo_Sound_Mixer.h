#pragma once
// The sound mixer: its channels in the order the mixer data lists them (the order of the update), the
// master volume, and the mark that something changed since the channel volumes were last computed.
#include "Kelvo/Independent/Core/Kelvo_HeapArray.h"

class Kelvo_Sound_Mixer_Channel;

class Kelvo_Sound_Mixer
{
public:
	Kelvo_Sound_Mixer() = default;
	~Kelvo_Sound_Mixer() = default;
	Kelvo_Sound_Mixer(const Kelvo_Sound_Mixer&) = delete;
	Kelvo_Sound_Mixer& operator=(const Kelvo_Sound_Mixer&) = delete;

	// Nothing while nothing changed. Otherwise the channels' fades step, the pass's solo level is the
	// smallest of theirs, and every channel's volume is computed in array order, each times the master
	// volume at its own turn. True when the volumes were computed.
	bool Update();

	Kelvo_HeapArray<Kelvo_Sound_Mixer_Channel*> m_xChannelsArray; // owned
	f32 m_fMasterVolume = 1.0f;
	u32 m_uNumSolo = 0;
	u32 m_uUpdateFrameStamp = 0;
	bool m_bChanged = true;
};
