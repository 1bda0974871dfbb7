#pragma once
// Full-screen effects: the fade of the whole picture to or from a colour. The fade in force is kept
// (its kind, length and colour: alpha in the top byte, then red, green and blue); drawing it comes with
// the full-screen effects.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_FullScreenSFX_System
{
public:
	enum FADE
	{
		FADE_NONE = 0,
		FADE_TO_COLOUR = 1,
		FADE_FROM_COLOUR = 2,
	};

	// Replaces any fade in progress.
	static void BeginFade(FADE eKind, f32 fDuration, u32 uColour);
	static void CancelFade();
	static void Reset() { CancelFade(); }

	static FADE s_eFade;
	static f32 s_fFadeDuration;
	static u32 s_uFadeColour;
};
