#pragma once
// Shared playback settings of dialogue lines: gain, the audible ranges of a line placed at its
// speaker, voice-over and subtitle switches and the mixer channel. Made with its name, it files
// itself in the dialogue store and leaves it when destroyed.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Sound_Mixer_Channel;

class Kelvo_Dialogue_Line_Template
{
public:
	explicit Kelvo_Dialogue_Line_Template(const char* szName);
	~Kelvo_Dialogue_Line_Template();
	Kelvo_Dialogue_Line_Template(const Kelvo_Dialogue_Line_Template&) = delete;
	Kelvo_Dialogue_Line_Template& operator=(const Kelvo_Dialogue_Line_Template&) = delete;

	// The mixer channel, looked up once by its hash; null for none or for a channel the mixer lacks
	// (the hash is then forgotten, so it is not looked up again).
	Kelvo_Sound_Mixer_Channel* GetMixerChannel();

	u32 m_uHashID;
	f32 m_fGain = 1.0f;
	f32 m_fInnerRange = 5.0f;
	f32 m_fOuterRange = 30.0f;
	f32 m_fMinGain = 0.0f; // kept as loaded; playback does not use it
	bool m_bVoiceover = false;
	bool m_bNoWavForPSP = false; // kept as loaded; playback does not use it
	bool m_bNoSubtitle = false;
	Kelvo_Sound_Mixer_Channel* m_pxMixingChannel = nullptr;
	u32 m_uMixerHash = 0;
	bool m_bPermanent = false;
};
