#pragma once
// "FNTK": the kerning table of the font that the FONT chunk before it stored: a u32 count n, then n
// 16-bit entries (at each glyph's kerning index, the count of its pairs and then each pair's following
// character and amount in texels).
//
// The file is outside data: a count beyond the bytes left refuses the chunk; a table with no font to
// go to (no font stored, or the font before it refused or dropped as a third font) is skipped; glyph
// kerning indexes beyond the table are reported and give no spacing. Each with a line in the load log.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_Font_Kerning : Kelvo_Chunk_Header
{
	bool Process(int iFileHandle);
};
static_assert(sizeof(Kelvo_Chunk_Font_Kerning) == 16, "the FNTK header is the standard header");
