#pragma once
// The parameters of one play of a sound event's item: a controller starts from volume 1, pitch 1, no
// delay, no forced pan and no mixer channel, and the event and then the sample apply their own to them.
#include "Kelvo/Independent/Sound/Kelvo_SurroundPan.h"

class Kelvo_Sound_Mixer_Channel;

struct Kelvo_Sound_PlayParams
{
	f32 m_fVolume = 1.0f;
	f32 m_fPitch = 1.0f;
	f32 m_fDelay = 0.0f; // seconds before the sound starts
	Kelvo_SurroundPan m_xSurroundPan;
	bool m_bForcedPan = false;
	const Kelvo_Sound_Mixer_Channel* m_pxMixingChannel = nullptr; // none: the master volume
};
