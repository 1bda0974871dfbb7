#pragma once
// Writes the game's font files as the font system reads them: the font chunk ("FONT", version 3), the
// font-kerning chunk ("FNTK") and the page textures as texture palettes.
//
// Tool_FontData is the font as its chunks hold it; tests build one by hand to pin bytes or break a
// field. Tool_MakeFont fills one from a TrueType face through FreeType: one page per character range,
// every character of the range present (dense pages, glyph records in character order), the glyphs
// packed row by row with a gap of clear texels around each, each glyph's width its rounded advance
// and its rectangle the font's height tall from the line's top (the baseline the face's ascent
// below it; coverage outside the advance is cut); the kerning table holds, for each character that
// has any, the pairs FreeType gives in whole pixels. Page textures are IA8: full intensity and the
// coverage as alpha, so a glyph takes the colour it is printed in.
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Tool_ChunkWriter;

struct Tool_FontGlyphRecord
{
	f32 m_fU = 0.0f, m_fV = 0.0f, m_fWidth = 0.0f;
	u16 m_usChar = 0;
	u16 m_usKerningIndex = 0xFFFF;
};

struct Tool_FontPage
{
	std::string m_xTextureName; // as the FONT chunk names it ("fonts\name_0.tpl")
	s32 m_iTextureIndex = -1;	// written, not read
	u16 m_usFirst = 0, m_usLast = 0;
	u32 m_uTexWidth = 0, m_uTexHeight = 0;
	std::vector<Tool_FontGlyphRecord> m_axGlyphs;
	std::vector<u8> m_aucTexture; // the page's texture palette (made by Tool_MakeFont)
};

struct Tool_FontData
{
	std::string m_xName; // the FONT chunk's name field
	f32 m_fHeight = 0.0f;
	std::vector<Tool_FontPage> m_axPages;
	std::vector<u16> m_ausKerning; // the FNTK chunk's entries
};

struct Tool_FontSpec
{
	std::string m_xName;	  // the font's name, and its pages' texture names "<folder><name>_<page>.tpl"
	std::string m_xFacePath;  // the TrueType file
	int m_iPixelSize = 0;	  // the em's height in pixels
	std::string m_xFolder = "fonts\\";
	std::vector<std::pair<u16, u16>> m_axRanges = {{0x20, 0x7E}, {0xA0, 0xFF}}; // first and last of each page
};

// The font of a face; false with the fault in rxError (a face that cannot be opened or rendered, or a
// page that does not fit a 1024 x 1024 texture).
bool Tool_MakeFont(const Tool_FontSpec& rxSpec, Tool_FontData& rxFont, std::string& rxError);
// The debug text's font atlas from a face at a pixel size: a 256 x 256 IA8 texture palette sampled
// nearest, 16 x 16 cells of 16 texels by character code (row code / 16, column code % 16), each glyph
// of '!' to '~' and U+00A1 to U+00FF in the 10 x 14 texels one texel right of and below its cell's
// corner: centred on its advance, the face's line centred in the 14 rows, coverage outside cut; the
// rest clear. False with the fault in rxError.
bool Tool_MakeDebugFontAtlas(const std::string& xFacePath, int iPixelSize, std::vector<u8>& raucTexture,
							 std::string& rxError);
// The FONT chunk, version 3 unless another is asked for.
void Tool_WriteFontChunk(Tool_ChunkWriter& rxOut, const Tool_FontData& rxFont, s32 iVersion = 3);
// The FNTK chunk of the font's kerning table (written even when empty).
void Tool_WriteFontKerningChunk(Tool_ChunkWriter& rxOut, const Tool_FontData& rxFont);
// A texture-names chunk ("TEXT", version 3) naming the font's page textures only.
void Tool_WriteFontTextureNamesChunk(Tool_ChunkWriter& rxOut, const Tool_FontData& rxFont);
// The disc path of a page's texture: "graphics/" and the texture name with '/' between folders.
std::string Tool_FontTexturePath(const Tool_FontPage& rxPage);
