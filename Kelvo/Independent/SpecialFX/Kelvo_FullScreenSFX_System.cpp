#include "Kelvo/Independent/SpecialFX/Kelvo_FullScreenSFX_System.h"

Kelvo_FullScreenSFX_System::FADE Kelvo_FullScreenSFX_System::s_eFade = FADE_NONE;
f32 Kelvo_FullScreenSFX_System::s_fFadeDuration = 0.0f;
u32 Kelvo_FullScreenSFX_System::s_uFadeColour = 0;

void Kelvo_FullScreenSFX_System::BeginFade(FADE eKind, f32 fDuration, u32 uColour)
{
	s_eFade = eKind;
	s_fFadeDuration = fDuration;
	s_uFadeColour = uColour;
}

void Kelvo_FullScreenSFX_System::CancelFade()
{
	s_eFade = FADE_NONE;
	s_fFadeDuration = 0.0f;
	s_uFadeColour = 0;
}
