// Splitting text into lines that fit a width: at newlines, after spaces and hyphens, or mid-word where
// the part and an added hyphen fit; Japanese text by its own rules (no line starts with a closing
// mark or ends with an opening one, and runs of Latin letters and digits stay whole).
#include <initializer_list>

#include "Kelvo/Independent/Core/Kelvo_LocalisedText.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"

namespace
{
bool IsAnyOf(char16_t wc, std::initializer_list<char16_t> xList)
{
	for (char16_t wcIn : xList)
		if (wc == wcIn)
			return true;
	return false;
}

// A Latin letter or digit, half- or full-width.
bool IsLatinAlphanumeric(char16_t wc)
{
	return (wc >= u'A' && wc <= u'Z') || (wc >= u'a' && wc <= u'z') || (wc >= u'0' && wc <= u'9') ||
		   (wc >= 0xFF21 && wc <= 0xFF3A) || (wc >= 0xFF41 && wc <= 0xFF5A) || (wc >= 0xFF10 && wc <= 0xFF19);
}

// Whether Japanese text may break after wc when wcNext follows.
bool JapaneseMayBreakAfter(char16_t wc, char16_t wcNext)
{
	if (IsAnyOf(wcNext, {0x3002, u'!', u'?', 0x30FC, 0x300D, 0x300F, u')'}) || IsAnyOf(wc, {0x300C, 0x300E, u'('}))
		return false;
	return !(IsLatinAlphanumeric(wc) && IsLatinAlphanumeric(wcNext));
}
} // namespace

Kelvo_Font_System::Line Kelvo_Font_System::SplitLine(const char16_t* wszString, f32 fMaxWidth, f32 fScale)
{
	const bool bJapanese = Kelvo_LocalisedText::GetCurrentLanguage() == KELVO_LT_L_JAPANESE;
	const f32 fHyphenWidth = GlyphWidth(u'-', fScale);
	Line xLine{nullptr, nullptr, 0.0f, 0, false, false, SPLIT_MIDWORD};
	const char16_t* pwcSplit = nullptr;
	f32 fWidth = 0.0f, fKerning = 0.0f, fSplitWidth = 0.0f;
	bool bWordOpen = false;
	auto CountWord = [&] {
		if (bWordOpen)
			++xLine.m_iNumWords;
		bWordOpen = false;
	};
	const char16_t* pwc = wszString;
	for (;; ++pwc)
	{
		const char16_t wc = *pwc;
		if (wc == 0)
		{
			xLine.m_bTextEnded = true;
			break;
		}
		if (wc == u'\n')
		{
			pwcSplit = pwc + 1;
			xLine.m_eType = SPLIT_NEWLINE;
			fSplitWidth = fWidth;
			break;
		}
		const f32 fCharWidth = GlyphWidth(wc, fScale);
		if (fWidth + fKerning + fCharWidth > fMaxWidth)
		{
			if (!pwcSplit)
			{
				// Nothing fits: the line still takes its first character, so that every line advances.
				pwcSplit = wszString + 1;
				xLine.m_eType = SPLIT_SINGLECHAR;
				fSplitWidth = GlyphWidth(wszString[0], fScale);
			}
			break;
		}
		if (!bJapanese)
		{
			if (wc == u' ')
			{
				pwcSplit = pwc + 1;
				xLine.m_eType = SPLIT_SPACE;
				fSplitWidth = fWidth;
				CountWord();
			}
			else if (wc == u'-')
			{
				pwcSplit = pwc + 1;
				xLine.m_eType = SPLIT_HYPHEN;
				fSplitWidth = fWidth + fKerning + fCharWidth;
			}
			if (xLine.m_eType == SPLIT_MIDWORD && pwc != wszString && fWidth + fKerning + fHyphenWidth <= fMaxWidth)
			{
				pwcSplit = pwc;
				fSplitWidth = fWidth;
			}
		}
		else if (JapaneseMayBreakAfter(wc, pwc[1]) && fWidth + fCharWidth <= fMaxWidth)
		{
			// The line ends after wc, so its width holds wc.
			pwcSplit = pwc + 1;
			xLine.m_eType = SPLIT_MIDWORD;
			fSplitWidth = fWidth + fKerning + fCharWidth;
			CountWord();
		}
		if (wc != u' ')
			bWordOpen = true;
		fWidth += fKerning + fCharWidth;
		fKerning = GetCharSpacing(wc, pwc[1], fScale);
	}
	if (xLine.m_bTextEnded)
	{
		xLine.m_pwcEnd = xLine.m_pwcNext = pwc;
		xLine.m_fWidth = fWidth;
		CountWord();
		return xLine;
	}
	xLine.m_pwcEnd = pwcSplit;
	xLine.m_pwcNext = pwcSplit;
	while (*xLine.m_pwcNext == u' ')
		++xLine.m_pwcNext;
	xLine.m_fWidth = fSplitWidth;
	if (xLine.m_eType == SPLIT_MIDWORD && !bJapanese)
	{
		xLine.m_bNeedHyphen = true;
		xLine.m_fWidth = fSplitWidth + GetCharSpacing(pwcSplit[-1], u'-', fScale) + fHyphenWidth;
	}
	if (xLine.m_eType != SPLIT_SPACE)
		CountWord();
	return xLine;
}

const char16_t* Kelvo_Font_System::FindSplitPoint_Unscaled(const char16_t* wszString, f32 fMaxWidth, f32 fScale,
														   f32* pfLineWidth, s32* piNumWordsInLine, bool* pbNeedHyphen)
{
	const Line xLine = wszString ? SplitLine(wszString, fMaxWidth, fScale)
								 : Line{nullptr, nullptr, 0.0f, 0, false, true, SPLIT_MIDWORD};
	if (pfLineWidth)
		*pfLineWidth = xLine.m_fWidth;
	if (piNumWordsInLine)
		*piNumWordsInLine = xLine.m_iNumWords;
	if (pbNeedHyphen)
		*pbNeedHyphen = xLine.m_bNeedHyphen;
	return xLine.m_pwcNext;
}

const char16_t* Kelvo_Font_System::FindSplitPoint(const char16_t* wszString, f32 fMaxWidth, f32 fScale,
												  f32& rfLineWidth, s32& riNumWords)
{
	const Kelvo_Font* pxFont = GetCurrentFont();
	return FindSplitPoint_Unscaled(wszString, fMaxWidth, fScale * (pxFont ? pxFont->m_fFontScale : 1.0f), &rfLineWidth,
								   &riNumWords, nullptr);
}
