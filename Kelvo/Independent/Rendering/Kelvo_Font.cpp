/*
 * Looks up glyphs and releases what a font owns. A lookup asks the project hook first, then the
 * font's pages in order, and last tries the replacement character in those same pages.
 */
#include "Kelvo/Independent/Rendering/Kelvo_Font.h"

#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"

Kelvo_Font::~Kelvo_Font()
{
	delete[] m_pxKerningData;
	// A page has no destructor of its own, so its glyph array is freed here, before the array of
	// pages that holds the pointer.
	for (u32 i = 0; i < m_uNumGlyphPages; ++i)
		delete[] m_pxGlyphPages[i].m_pxGlyphArray;
	delete[] m_pxGlyphPages;
}

void Kelvo_Font::SetKerningData(Kelvo_Font_KerningData* pxData, u32 uNumEntries)
{
	delete[] m_pxKerningData;
	m_pxKerningData = pxData;
	// A null table forces the count to 0, whatever the caller passed.
	m_uNumKerningEntries = pxData ? uNumEntries : 0;
}

// A dense page (one glyph for every character of its range) and the first character index directly;
// the last character is the last glyph; anything else is found by halving the sorted glyphs.
const Kelvo_Font_Glyph* Kelvo_Font_GlyphPage::Find(char16_t wc) const
{
	// Ruling out zero glyphs here keeps m_uNumChars - 1 from wrapping below.
	if (m_uNumChars == 0 || !m_pxGlyphArray || wc < m_wcRangeMin || wc > m_wcRangeMax)
		return nullptr;
	const u32 uOffset = u32(wc) - m_wcRangeMin;
	// With the range 0x20 to 0x7E and 95 glyphs the page is dense, so 'A' (0x41) is at index 33.
	if (m_uNumChars == u32(m_wcRangeMax) - m_wcRangeMin + 1 || uOffset == 0)
		return &m_pxGlyphArray[uOffset];
	if (wc == m_wcRangeMax)
		return &m_pxGlyphArray[m_uNumChars - 1];
	// Both ends are already ruled out, so the character lies strictly between uLow and uHigh. With
	// glyphs A, C, F, K, a search for D narrows 0..3 to 1..3 and then 1..2, where no glyph is left
	// between, and gives null.
	u32 uLow = 0, uHigh = m_uNumChars - 1;
	while (uHigh - uLow > 1)
	{
		const u32 uMiddle = (uLow + uHigh) / 2;
		const char16_t wcMiddle = m_pxGlyphArray[uMiddle].wcThisChar;
		if (wcMiddle == wc)
			return &m_pxGlyphArray[uMiddle];
		if (wcMiddle > wc)
			uHigh = uMiddle;
		else
			uLow = uMiddle;
	}
	return nullptr;
}

const Kelvo_Font_Glyph* Kelvo_Font::FindInPages(char16_t wc, const Kelvo_Font_GlyphPage** ppxGlyphPage) const
{
	for (u32 i = 0; i < m_uNumGlyphPages; ++i)
	{
		if (const Kelvo_Font_Glyph* pxGlyph = m_pxGlyphPages[i].Find(wc))
		{
			// Written only on a hit; after a miss the caller's pointer is unchanged.
			if (ppxGlyphPage)
				*ppxGlyphPage = &m_pxGlyphPages[i];
			return pxGlyph;
		}
	}
	return nullptr;
}

const Kelvo_Font_Glyph* Kelvo_Font::GetGlyphData(char16_t wcThisChar, u32 uFormat,
												 const Kelvo_Font_GlyphPage** ppxGlyphPage) const
{
	if (wcThisChar == 0)
		return nullptr;
	// The hook gets the character as passed in, before upper-casing.
	if (const Kelvo_Font_Glyph* pxProject = Kelvo_Font_System::Project_GetGlyphData(wcThisChar, uFormat, ppxGlyphPage))
		return pxProject;
	if ((uFormat & KELVO_FONT_UPPER_CASE) && wcThisChar >= u'a' && wcThisChar <= u'z')
		wcThisChar = char16_t(wcThisChar - u'a' + u'A');
	if (const Kelvo_Font_Glyph* pxGlyph = FindInPages(wcThisChar, ppxGlyphPage))
		return pxGlyph;
	// A carriage return without a glyph must not show up as the replacement character.
	if (wcThisChar == u'\r')
		return nullptr;
	const char16_t wcReplacement = Kelvo_Font_System::Project_GetUnsupportedGlyphReplacementCharacter();
	return wcReplacement ? FindInPages(wcReplacement, ppxGlyphPage) : nullptr;
}
