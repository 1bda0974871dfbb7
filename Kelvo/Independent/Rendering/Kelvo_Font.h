#pragma once
// A bitmap font: glyph pages, each a texture holding the glyphs of one character range, and a
// kerning table that adjusts the spacing of character pairs. Fonts come from the font chunks of the
// font files (Kelvo_Chunk_Font, Kelvo_Chunk_Font_Kerning) and live in the font system's two slots.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

// One glyph: a rectangle of its page's texture (top-left u, v in 0..1, the width in texels, the
// font's height tall) and where its kerning pairs start in the font's kerning table.
struct Kelvo_Font_Glyph
{
	static constexpr u16 NO_KERNING = 0xFFFF;

	f32 u;
	f32 v;
	f32 width;
	char16_t wcThisChar;
	u16 usKerningIndex;
};
static_assert(sizeof(Kelvo_Font_Glyph) == 16, "a glyph is 16 bytes, as its file record");

// One 16-bit entry of the kerning table, read by its position: at a glyph's kerning index stands the
// count n of its pairs, then n pairs of the following character and the amount in texels.
union Kelvo_Font_KerningData
{
	u16 usCount;
	char16_t wFollowingChar;
	s16 sKernAmount;
};
static_assert(sizeof(Kelvo_Font_KerningData) == 2, "a kerning entry is 16 bits");

struct Kelvo_Font_GlyphPage
{
	static constexpr u32 NAME_SIZE = 100;

	char m_acTextureFileName[NAME_SIZE] = {};
	s32 m_iFontTextureIndex = -1;
	Kelvo_Font_Glyph* m_pxGlyphArray = nullptr; // owned, sorted by character
	char16_t m_wcRangeMin = 0;
	char16_t m_wcRangeMax = 0;
	u32 m_uTexWidth = 0;
	u32 m_uTexHeight = 0;
	u32 m_uNumChars = 0;

	// The glyph of a character of this page's range, or null. A page without glyphs answers nothing.
	const Kelvo_Font_Glyph* Find(char16_t wc) const;
};

class Kelvo_Font
{
public:
	static constexpr u32 NAME_SIZE = 100;

	Kelvo_Font() = default;
	~Kelvo_Font();
	Kelvo_Font(const Kelvo_Font&) = delete;
	Kelvo_Font& operator=(const Kelvo_Font&) = delete;

	// The glyph of a character (with KELVO_FONT_UPPER_CASE in uFormat, a to z as A to Z), its page
	// stored through ppxGlyphPage when given; null for 0 and for '\r' when no page holds it. A
	// character no page holds gives the replacement character's glyph ('?'), or null when that is
	// missing too.
	const Kelvo_Font_Glyph* GetGlyphData(char16_t wcThisChar, u32 uFormat, const Kelvo_Font_GlyphPage** ppxGlyphPage) const;
	f32 GetFontHeight() const { return m_fFontHeight; }

	// The kerning entry at an index, or null beyond the table.
	const Kelvo_Font_KerningData* GetKerningEntry(u32 uIndex) const
	{
		return m_pxKerningData && uIndex < m_uNumKerningEntries ? &m_pxKerningData[uIndex] : nullptr;
	}
	// Takes the table (its entries allocated with new[]), freeing the one held before.
	void SetKerningData(Kelvo_Font_KerningData* pxData, u32 uNumEntries);

	f32 m_fFontHeight = 0.0f;					   // line height in texels
	Kelvo_Font_GlyphPage* m_pxGlyphPages = nullptr; // owned, searched in order
	u32 m_uNumGlyphPages = 0;
	char m_szFileName[NAME_SIZE] = {}; // "\fonts\" and the font's name without extension
	f32 m_fFontScale = 1.0f;
	Kelvo_Font_KerningData* m_pxKerningData = nullptr; // owned, or null
	// The kerning table's length: an index or a pair beyond it gives no spacing.
	u32 m_uNumKerningEntries = 0;

private:
	const Kelvo_Font_Glyph* FindInPages(char16_t wc, const Kelvo_Font_GlyphPage** ppxGlyphPage) const;
};
