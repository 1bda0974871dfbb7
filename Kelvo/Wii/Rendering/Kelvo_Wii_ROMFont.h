#pragma once
// Debug text in the console's built-in ROM font, independent of the game's fonts: the frame's
// statistics overlay prints with it. Positions are screen pixels in the 2D projection; sizes and
// advances are kept in 1/16 pixel.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct OSFontHeader;

class Kelvo_Wii_ROMFont
{
public:
	// Loads the ROM font (a panic stop when there is no memory or no font).
	static void Initialise();
	// Character cells of sSize pixels, sSpace pixels added to every advance (may be negative).
	static void SetSize(s16 sSize, s16 sSpace);
	// Draws the text from (x, y) at depth z; a line feed starts a new line and a tab moves to the next
	// stop eight cells on. Returns the width drawn in pixels, rounded up.
	static int RenderString(s16 x, s16 y, s16 z, const char* szText);
	// One character's quad at (x, y, z) in 1/16 pixel, its cell's top left at texel (s, t) of the
	// sheet bound; y is the baseline.
	static void DrawFontChar(int x, int y, int z, int s, int t);

	static OSFontHeader* s_pxFontData;
	static void* s_pvLastSheet;
	static s16 s_sFontSize;	 // cell size, 1/16 pixel
	static s16 s_sFontSpace; // extra advance, 1/16 pixel

private:
	static void SetUpDrawing();
	static void BindSheet(void* pvSheet);
	static void RestoreTextureMatrix();
};
