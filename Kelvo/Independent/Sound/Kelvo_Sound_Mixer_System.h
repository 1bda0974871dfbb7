#pragma once
// The sound mixer's presets. The mixer channels come with the sound system; until then a preset
// change only records which preset is in force and over what fade it was asked for.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Sound_Mixer_System
{
public:
	// Applies the preset with that name hash, each channel fading to it over fFadeTime seconds.
	static void SetPreset(u32 uPresetHash, f32 fFadeTime);

	static u32 GetCurrentPreset() { return s_uCurrentPreset; }
	static f32 GetPresetFadeTime() { return s_fPresetFadeTime; }

private:
	static u32 s_uCurrentPreset; // 0: none applied
	static f32 s_fPresetFadeTime;
};
