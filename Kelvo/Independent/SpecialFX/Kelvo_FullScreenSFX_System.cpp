/*
 * Runs one fade at a time from static state that the whole game shares. BeginFade stores the
 * colour and times, Update ages the fade by game time and rewrites the colour's alpha byte, and
 * Render2DEffects passes the result to the platform. The glow and motion blur are drawn by the two
 * other passes, each behind its own switch.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_FullScreenSFX_System.h"

#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Glow_System.h"

Kelvo_FullScreenSFX_System::FADE Kelvo_FullScreenSFX_System::s_eFade = FADE_NONE;
f32 Kelvo_FullScreenSFX_System::s_fFadeDuration = 0.0f;
f32 Kelvo_FullScreenSFX_System::s_fRemainingFadeTime = 0.0f;
f32 Kelvo_FullScreenSFX_System::s_fOriginalFadeAlpha = 0.0f;
u32 Kelvo_FullScreenSFX_System::s_uFadeColour = 0;
bool Kelvo_FullScreenSFX_System::s_bGlowEnabled = false;
bool Kelvo_FullScreenSFX_System::s_bMotionBlurEnabled = false;
u8 Kelvo_FullScreenSFX_System::s_ucMotionBlurAlpha = 0;

void Kelvo_FullScreenSFX_System::Initialise()
{
	CancelFade();
	Kelvo_Glow_System::Reset();
	Kelvo_Glow_System::Initialise();
	Platform_InitialiseMotionBlur();
}

void Kelvo_FullScreenSFX_System::Reset()
{
	CancelFade();
	Kelvo_Glow_System::Reset();
}

void Kelvo_FullScreenSFX_System::Shutdown()
{
	CancelFade();
	Kelvo_Glow_System::Reset();
	Kelvo_Glow_System::Shutdown();
}

void Kelvo_FullScreenSFX_System::BeginFade(FADE eKind, f32 fDuration, u32 uColour)
{
	s_eFade = eKind;
	s_fFadeDuration = fDuration;
	s_fRemainingFadeTime = fDuration;
	s_fOriginalFadeAlpha = f32(uColour >> 24);
	// The full alpha stays in s_fOriginalFadeAlpha, so clearing it here loses nothing and a draw
	// before the first Update shows no colour: 0x80FF0000 is stored as 0x00FF0000, with 128 kept
	// as the target.
	s_uFadeColour = eKind == FADE_TO_COLOUR ? uColour & 0x00FFFFFFu : uColour;
}

void Kelvo_FullScreenSFX_System::CancelFade() { s_eFade = FADE_NONE; }

void Kelvo_FullScreenSFX_System::Update()
{
	if (s_eFade == FADE_NONE)
		return;
	s_fRemainingFadeTime -= Kelvo_Timers::s_fGameTime;
	if (s_fRemainingFadeTime <= 0.0f)
	{
		if (s_eFade == FADE_FROM_COLOUR)
		{
			s_eFade = FADE_NONE;
			return;
		}
		// Without the clamp the factor of a held fade would pass 1, and an alpha above 255 would
		// wrap in the mask below.
		s_fRemainingFadeTime = 0.0f;
	}
	const bool bTo = s_eFade == FADE_TO_COLOUR;
	f32 fFactor;
	// A zero duration would divide by zero, so the fade jumps to its end value.
	if (s_fFadeDuration == 0.0f)
		fFactor = bTo ? 1.0f : 0.0f;
	else
		fFactor = bTo ? 1.0f - s_fRemainingFadeTime / s_fFadeDuration : s_fRemainingFadeTime / s_fFadeDuration;
	// std::round rounds halves away from zero.
	const u32 uAlpha = u32(std::round(fFactor * s_fOriginalFadeAlpha)) & 0xFFu;
	// With an original alpha of 255, a fade to colour with 0.5 of 2 seconds left has factor 0.75,
	// giving 191.25, rounded to 191.
	s_uFadeColour = (s_uFadeColour & 0x00FFFFFFu) | (uAlpha << 24);
}

void Kelvo_FullScreenSFX_System::Render_Early()
{
	if (s_bGlowEnabled)
		Kelvo_Glow_System::Render();
}

void Kelvo_FullScreenSFX_System::Render_Late()
{
	if (s_bMotionBlurEnabled)
		Platform_RenderMotionBlur(s_ucMotionBlurAlpha);
}

void Kelvo_FullScreenSFX_System::Render2DEffects()
{
	if (s_eFade != FADE_NONE)
		Platform_RenderFade(s_uFadeColour);
}
