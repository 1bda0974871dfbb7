#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_System.h"

u32 Kelvo_Sound_Mixer_System::s_uCurrentPreset = 0;
f32 Kelvo_Sound_Mixer_System::s_fPresetFadeTime = 0.0f;

void Kelvo_Sound_Mixer_System::SetPreset(u32 uPresetHash, f32 fFadeTime)
{
	s_uCurrentPreset = uPresetHash;
	s_fPresetFadeTime = fFadeTime;
}
