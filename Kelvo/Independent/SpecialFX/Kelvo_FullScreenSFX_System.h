#pragma once
// Full-screen effects: the fade of the whole picture to or from a colour, and the switches of the glow
// (drawn in the early pass) and motion-blur (the late pass) effects, which nothing turns on. A fade to
// colour rises from alpha 0 to the colour's alpha and holds until cancelled; a fade from colour falls
// from the colour's alpha to 0 and ends by itself. The current colour keeps alpha in the top byte,
// then red, green and blue; its alpha follows the fade.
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

	// No fade, the glow reset and started (its platform half), motion blur's platform start.
	static void Initialise();
	// No fade, the glow reset.
	static void Reset();
	static void Shutdown();
	// Replaces any fade in progress: its starting alpha is the colour's top byte; a fade to colour
	// starts from alpha 0.
	static void BeginFade(FADE eKind, f32 fDuration, u32 uColour);
	static void CancelFade();
	// Advances the fade by the frame's game time.
	static void Update();
	static void Render_Early();
	static void Render_Late();
	// The fade, while one runs.
	static void Render2DEffects();

	// The fade over the whole screen in the given colour (the platform's).
	static void Platform_RenderFade(u32 uColour);
	// Nothing on this console.
	static void Platform_InitialiseMotionBlur() {}
	static void Platform_RenderMotionBlur(u8) {}

	static FADE s_eFade;
	static f32 s_fFadeDuration;
	static f32 s_fRemainingFadeTime;
	static f32 s_fOriginalFadeAlpha;
	static u32 s_uFadeColour;
	static bool s_bGlowEnabled;
	static bool s_bMotionBlurEnabled;
	static u8 s_ucMotionBlurAlpha;
};
