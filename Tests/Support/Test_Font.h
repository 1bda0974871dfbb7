#pragma once
// Fonts for tests, written as font files onto a test's disc and loaded through the chunk loader.
//
// The unit font has whole-pixel glyphs: 10 texels a line; page 0 holds ' ' to '~', each 5 wide but
// ' ' 3, '-' 4, 'i' 2 and 'W' 8, drawn from a 16 x 16 texture whose left half is opaque white, so
// each glyph prints as a solid block of its colour, and whose right half is clear, where the space
// takes its texels; page 1 holds U+0100 alone, 16 wide, drawn from a 16 x 16
// texture whose texel column x has intensity 16 x + 8. Kerning: 'A' before 'V' -1, 'T' before 'o' -2.
#include <string>

#include "Tools/Lib/Tool_FontFileWriter.h"

class Test_Disc;

// The unit font with its page textures.
Tool_FontData Test_UnitFont(const std::string& xName = "unit.fnt");
// Writes "graphics/<xFile>.klvBE" (FONT, then FNTK when bKerning) and the page textures, then loads
// it; true when the load log gained no line.
bool Test_LoadFont(const Test_Disc& rxDisc, const Tool_FontData& rxFont, const std::string& xFile, bool bKerning = true);
