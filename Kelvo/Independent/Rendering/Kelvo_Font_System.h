#pragma once
// Fonts: two font slots, filled by the font chunks of the game's font files. Until those load, both
// slots are empty: nothing is measured, text has no width and every text fits.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Font;

class Kelvo_Font_System
{
public:
	static constexpr s32 NUM_FONT_SLOTS = 2;

	static void Initialise();
	static void Shutdown();

	// The slot whose loaded font has that file name, or -1.
	static s32 GetFontHandle(const char* szName);
	// Makes the slot current; -1 or an empty slot selects slot 0.
	static void SetFont(s32 iHandle);
	// The current font's line height in pixels.
	static f32 GetFontHeight();
	static f32 GetWidthOfChar(char16_t wc, f32 fScale);
	// Prints at a position in the current font; nothing without a loaded font or a text.
	static void Print(f32 fX, f32 fY, f32 fScale, u32 uColour, u32 uFormat, const char* szText, ...);
	// Where the text must break to fit the width at the scale, or null when all of it fits.
	static const char16_t* FindSplitPoint(const char16_t* wszText, f32 fMaxWidth, f32 fScale, f32* pfLineWidth,
										  u32* puCount);

	static Kelvo_Font* s_apxFontStorage[NUM_FONT_SLOTS];
};
