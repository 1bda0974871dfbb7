#pragma once
// "FONT": one font of a font file, version 3 only. The body: the font's name (100 bytes), its line
// height (f32) and page count (u32), then per page its texture's name (100 bytes), a texture index
// and an unused word (s32 each, both replaced), its first and last character (u16 each), its texture's
// width and height (u32 each), its glyph count (u32) and that many 16-byte glyph records (u, v and
// width as f32, the character and its kerning index as u16).
//
// Each page's texture is found by its name's hash, or registered in the texture registry's current
// reset group; the font then goes into a free font slot. A font without a free slot is dropped and
// the chunk still succeeds.
//
// The file is outside data: a name without its terminator gets one, counts are bounded by the bytes
// left before anything is allocated, a texture of width or height 0 refuses the chunk, and a page
// without glyphs is left out; each with a line in the load log.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_Font : Kelvo_Chunk_Header
{
	static constexpr s32 VERSION = 3;

	bool Process(int iFileHandle);

	// Whether the last FONT chunk read put its font into a slot (what a following FNTK chunk adds to).
	static bool s_bLastFontStored;
};
static_assert(sizeof(Kelvo_Chunk_Font) == 16, "the FONT header is the standard header");
