#pragma once
// One channel of the sound mixer: settings, the channel it feeds (its output), and the fades that move
// it from one setting to the next. Its current volume, computed by the mixer's update, is what the
// sounds of the channel play at: its volume, times its output's current volume, times its mute level,
// times its share of the pass's solo level, times the master volume.
//
// The solo and mute levels run from 1.0 (not soloed, audible) to 0.0 (soloed, muted). A fade moves them
// and the volume by the frame time over the fade's duration; a solo or mute setting turns on when its
// level reaches 0.0 and off at the first step back up.
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_Channel_Settings.h"

class Kelvo_Sound_Mixer_Channel
{
public:
	// Files the channel in the mixer's channel tree under its name's hash (not when the hash is there).
	explicit Kelvo_Sound_Mixer_Channel(const char* szName);
	~Kelvo_Sound_Mixer_Channel();
	Kelvo_Sound_Mixer_Channel(const Kelvo_Sound_Mixer_Channel&) = delete;
	Kelvo_Sound_Mixer_Channel& operator=(const Kelvo_Sound_Mixer_Channel&) = delete;

	// The channel of that name becomes the output (none when there is none); the mixer recomputes.
	void SetOutputMixerName(const char* szName);
	// Takes the settings at once (fade time 0) or fades to them; pan, fade, pan override and the game
	// speed flag always at once. A fade time that is not above 0 is immediate.
	void Set(const Kelvo_Sound_Mixer_Channel_Settings& rxSettings, f32 fFadeTime);
	// One frame of a running fade.
	void UpdateFade();
	// Computes the current volume once per pass (the output first), without the master volume.
	void Update(f32 fSoloLevel, u32 uUpdateFrameStamp);

	Kelvo_Sound_Mixer_Channel_Settings m_xSettings;
	Kelvo_Sound_Mixer_Channel* m_pxOutput = nullptr;
	f32 m_fCurrentVolume = 1.0f;
	u32 m_uUpdateFrameStamp = 0;
	bool m_bFadeToSolo = false;
	f32 m_fSoloFadeTimer = 1.0f; // 1.0 not soloed, 0.0 soloed
	bool m_bFadeToMute = false;
	f32 m_fMuteFadeTimer = 1.0f; // 1.0 audible, 0.0 muted
	f32 m_fFadeStartVolume = 1.0f;
	f32 m_fFadeEndVolume = 1.0f;
	f32 m_fVolumeFadeTimer = 1.0f; // progress 0 to 1
	f32 m_fFadeDuration = 0.0f;	   // 0: no fade runs
	u32 m_uHashID;

private:
	void SetSoloNow(bool bSolo);
	bool FadeSolo(f32 fStep);
	bool FadeMute(f32 fStep);
	bool FadeVolume(f32 fStep);
};
