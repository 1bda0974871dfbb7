// The font slots and measuring; line splitting is in Kelvo_Font_System_Split.cpp, printing in
// Kelvo_Font_System_Print.cpp.
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"

#include <strings.h>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_StringUtil.h"
#include "Kelvo/Independent/Rendering/Kelvo_DisplayLimits.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"

Kelvo_Font* Kelvo_Font_System::s_apxFontStorage[NUM_FONT_SLOTS] = {};
// The functions here keep this within the slot range, which lets GetCurrentFont index without a
// check.
s32 Kelvo_Font_System::s_iCurrentFontID = 0;
bool Kelvo_Font_System::s_bAnyFontHasLoaded = false;
u32 Kelvo_Font_System::s_uCharacterColour = 0xFFFFFFFF;
// Measuring reads this too, through GlyphOf: while it holds KELVO_FONT_UPPER_CASE, 'a' is looked
// up, and so measured, as 'A'.
u32 Kelvo_Font_System::s_uCharacterFormat = 0;
f32 Kelvo_Font_System::s_fShadowOffsetX = 1.5f;
f32 Kelvo_Font_System::s_fShadowOffsetY = 1.5f;
bool Kelvo_Font_System::s_bUsePlatformYScaleFactor = true;
KELVO_TRANSLUCENCY_MODE Kelvo_Font_System::s_eTranslucencyMode = KELVO_TRANSLUCENCY_NORMAL;

void Kelvo_Font_System::Initialise() { Project_Initialise(); }

void Kelvo_Font_System::Shutdown()
{
	// Iterates by reference so that each slot itself becomes null and can be filled again by
	// StoreFontDetails.
	for (Kelvo_Font*& rpxFont : s_apxFontStorage)
	{
		delete rpxFont;
		rpxFont = nullptr;
	}
	s_iCurrentFontID = 0;
	s_bAnyFontHasLoaded = false;
}

bool Kelvo_Font_System::StoreFontDetails(Kelvo_Font* pxFont)
{
	for (s32 i = 0; i < NUM_FONT_SLOTS; ++i)
	{
		if (!s_apxFontStorage[i])
		{
			s_apxFontStorage[i] = pxFont;
			// StoreKerningData works on the current font, so a kerning table stored next goes to
			// this one.
			s_iCurrentFontID = i;
			s_bAnyFontHasLoaded = true;
			return true;
		}
	}
	return false;
}

// The table is taken over in either case: without a current font it is freed here, so the caller
// must not use or free it after the call.
bool Kelvo_Font_System::StoreKerningData(Kelvo_Font_KerningData* pxData, u32 uCount)
{
	if (Kelvo_Font* pxFont = s_apxFontStorage[s_iCurrentFontID])
		pxFont->SetKerningData(pxData, uCount);
	else
		delete[] pxData;
	return true;
}

const Kelvo_Font* Kelvo_Font_System::GetCurrentFont() { return s_apxFontStorage[s_iCurrentFontID]; }

void Kelvo_Font_System::SetFont(s32 iHandle)
{
	// The range is tested before the slot is read. Slot 0 may itself be empty, and GetCurrentFont
	// then gives null.
	s_iCurrentFontID = iHandle >= 0 && iHandle < NUM_FONT_SLOTS && s_apxFontStorage[iHandle] ? iHandle : 0;
}

void Kelvo_Font_System::SetFontScale(s32 iHandle, f32 fScale)
{
	if (iHandle >= 0 && iHandle < NUM_FONT_SLOTS && s_apxFontStorage[iHandle])
		s_apxFontStorage[iHandle]->m_fFontScale = fScale;
}

s32 Kelvo_Font_System::GetFontHandle(const char* szName)
{
	// A null name skips the loop and gives -1, which SetFont in turn treats as slot 0.
	for (s32 i = 0; szName && i < NUM_FONT_SLOTS; ++i)
	{
		if (s_apxFontStorage[i] && ::strcasecmp(s_apxFontStorage[i]->m_szFileName, szName) == 0)
			return i;
	}
	return -1;
}

KELVO_TRANSLUCENCY_MODE Kelvo_Font_System::SetTranslucencyMode(KELVO_TRANSLUCENCY_MODE eNewMode)
{
	const KELVO_TRANSLUCENCY_MODE ePrevious = s_eTranslucencyMode;
	s_eTranslucencyMode = eNewMode;
	return ePrevious;
}

f32 Kelvo_Font_System::YScale() { return s_bUsePlatformYScaleFactor ? GetPlatformYScaleFactor() : 1.0f; }

f32 Kelvo_Font_System::GetFontHeight()
{
	const Kelvo_Font* pxFont = GetCurrentFont();
	// A font 20 texels high at font scale 1.5 gives 30 when the vertical scale is 1.
	return pxFont ? pxFont->m_fFontHeight * pxFont->m_fFontScale * YScale() : 0.0f;
}

const Kelvo_Font_Glyph* Kelvo_Font_System::GlyphOf(char16_t wc)
{
	const Kelvo_Font* pxFont = GetCurrentFont();
	return pxFont ? pxFont->GetGlyphData(wc, s_uCharacterFormat, nullptr) : nullptr;
}

f32 Kelvo_Font_System::GlyphWidth(char16_t wc, f32 fScale)
{
	// A project width above 0 is final and is not scaled again; 0 or less falls back to the glyph.
	const f32 fProjectWidth = Project_GetWidthOfChar(wc, fScale);
	if (fProjectWidth > 0.0f)
		return fProjectWidth;
	const Kelvo_Font_Glyph* pxGlyph = GlyphOf(wc);
	return pxGlyph ? pxGlyph->width * fScale : 0.0f;
}

// Unlike GlyphWidth, this takes a scale without the font's and multiplies that in itself. For a
// glyph 10 wide, scale 2 and font scale 1.5, pass 2 here or 3 to GlyphWidth; both give 30. Passing
// the combined scale here would apply the font's twice.
f32 Kelvo_Font_System::GetWidthOfChar(char16_t wChar, f32 fScale)
{
	const f32 fProjectWidth = Project_GetWidthOfChar(wChar, fScale);
	if (fProjectWidth > 0.0f)
		return fProjectWidth;
	const Kelvo_Font_Glyph* pxGlyph = GlyphOf(wChar);
	// A glyph is found only through a current font, so GetCurrentFont is not null here.
	return pxGlyph ? pxGlyph->width * fScale * GetCurrentFont()->m_fFontScale : 0.0f;
}

f32 Kelvo_Font_System::GetWidthOfString(const char16_t* wszStr, f32 fScale, u32 uNumCharsToCount)
{
	if (!wszStr)
		return 0.0f;
	f32 fWidest = 0.0f, fLine = 0.0f;
	char16_t wcPrevious = 0;
	// Newlines use up the count as well, although they add no width.
	for (u32 i = 0; i < uNumCharsToCount && wszStr[i]; ++i)
	{
		const char16_t wc = wszStr[i];
		if (wc == u'\n')
		{
			fLine = 0.0f;
			// Without a previous character, no kerning is applied across the line break.
			wcPrevious = 0;
			continue;
		}
		fLine += GetWidthOfChar(wc, fScale) + (wcPrevious ? GetCharSpacing(wcPrevious, wc, fScale) : 0.0f);
		wcPrevious = wc;
		// Compared after each character, so the last line needs no closing newline, and a negative
		// kerning amount never lowers a width already reached.
		if (fLine > fWidest)
			fWidest = fLine;
	}
	return fWidest;
}

// The first pair at the glyph's kerning index that names the next character; entries beyond the
// table give nothing.
f32 Kelvo_Font_System::GetCharSpacing(char16_t wChar, char16_t wNextChar, f32 fScale)
{
	f32 fSpacing = 0.0f;
	const Kelvo_Font* pxFont = GetCurrentFont();
	const Kelvo_Font_Glyph* pxGlyph = GlyphOf(wChar);
	if (pxGlyph && pxGlyph->usKerningIndex != Kelvo_Font_Glyph::NO_KERNING)
	{
		const u32 uIndex = pxGlyph->usKerningIndex;
		const Kelvo_Font_KerningData* pxCount = pxFont->GetKerningEntry(uIndex);
		for (u32 i = 0; pxCount && i < pxCount->usCount; ++i)
		{
			// With kerning index 40 and a count of 2, entry 40 is the count, 41 and 42 are the
			// first pair, 43 and 44 the second.
			const Kelvo_Font_KerningData* pxChar = pxFont->GetKerningEntry(uIndex + 1 + 2 * i);
			const Kelvo_Font_KerningData* pxAmount = pxFont->GetKerningEntry(uIndex + 2 + 2 * i);
			// A count that runs past the table ends the search at the first incomplete pair.
			if (!pxChar || !pxAmount)
				break;
			if (pxChar->wFollowingChar == wNextChar)
			{
				fSpacing += f32(pxAmount->sKernAmount) * fScale;
				break;
			}
		}
	}
	// The project's spacing is added even when the glyph or the pair is missing.
	return fSpacing + Project_GetCharSpacing(wChar, wNextChar, fScale);
}

// U+E000, a number of at most 9 characters, U+E000.
f32 Kelvo_Font_System::GetInlinedScaleFactor(const char16_t* wszText)
{
	constexpr u32 kuMaxDigits = 9;
	if (!wszText || wszText[0] != INLINE_SCALE_CODE)
		return 1.0f;
	char acNumber[kuMaxDigits + 1];
	// One step more than the digits allowed, because the closing code may follow the ninth
	// character. For U+E000, "1.5", U+E000 the close is met at i = 3, the number is terminated
	// there and 1.5 is returned.
	for (u32 i = 0; i <= kuMaxDigits; ++i)
	{
		const char16_t wc = wszText[1 + i];
		if (wc == INLINE_SCALE_CODE)
		{
			acNumber[i] = '\0';
			f32 fFactor = 1.0f;
			return Kelvo_StringUtil::GetFloatValue(acNumber, &fFactor) ? fFactor : 1.0f;
		}
		// Stopping at the terminator keeps the loop inside the text, and refusing a tenth
		// character leaves the last element of acNumber for its terminator. Only ASCII passes, so
		// the narrowing below loses nothing.
		if (wc == 0 || wc > 0x7F || i == kuMaxDigits)
			return 1.0f;
		acNumber[i] = char(wc);
	}
	return 1.0f;
}

// Viewing-area coordinates are fractions of the current camera's part of the screen and win over
// normalised ones, which are fractions of the whole viewport.
void Kelvo_Font_System::GetPixelClipRectAndScaleOffsets(Kelvo_Bounding_Rectangle& rxClipPixelRect, f32& rfXOffset,
														f32& rfYOffset, const Kelvo_Bounding_Rectangle* pxClipRect,
														u32 uFormat)
{
	const f32 fW = f32(Kelvo_Viewport::Width), fH = f32(Kelvo_Viewport::Height);
	// The display's own rectangle is used as it is; the branches below convert only a rectangle
	// that the caller gave.
	rxClipPixelRect = pxClipRect ? *pxClipRect : Kelvo_DisplayLimits::Platform_GetBoundingRectangle();
	if ((uFormat & KELVO_FONT_VIEWING_AREA_COORDS) && Kelvo_Camera::s_pxCurrentCamera)
	{
		const Kelvo_ViewingArea& rxArea = Kelvo_Camera::s_pxCurrentCamera->ViewingArea;
		// With an area of Width 0.5 and XOffset 0.5 on a viewport 640 wide, x = 0.25 maps to 80 +
		// 320 = 400.
		auto MapX = [&](f32 x) { return x * rxArea.Width * fW + rxArea.XOffset * fW; };
		auto MapY = [&](f32 y) { return y * rxArea.Height * fH + rxArea.YOffset * fH; };
		// Either the rectangle or the offsets are mapped here, not both: with a rectangle, the
		// offsets stay as passed. The normalised branch converts both.
		if (pxClipRect)
			rxClipPixelRect = {MapX(pxClipRect->MinX), MapY(pxClipRect->MinY), MapX(pxClipRect->MaxX),
							   MapY(pxClipRect->MaxY)};
		else
		{
			rfXOffset = MapX(rfXOffset);
			rfYOffset = MapY(rfYOffset);
		}
	}
	else if (uFormat & KELVO_FONT_NORMALISED_COORDS)
	{
		if (pxClipRect)
			rxClipPixelRect = {pxClipRect->MinX * fW, pxClipRect->MinY * fH, pxClipRect->MaxX * fW,
							   pxClipRect->MaxY * fH};
		rfXOffset *= fW;
		rfYOffset *= fH;
	}
}

f32 Kelvo_Font_System::GetTextHeight(const char16_t* wszText, u32 uFormat, f32 fCharacterHeight, f32 fRectWidthPixels,
									 f32 fScale, f32 fLineHeight)
{
	if (!wszText)
		return 0.0f;
	// Each step of the loop is one line, so the count follows the same splitting rules as
	// FindSplitPoint_Unscaled. fScale must already hold the font's scale.
	if (uFormat & KELVO_FONT_WRAP)
	{
		u32 uLines = 0;
		for (const char16_t* pwc = wszText; *pwc;
			 pwc = FindSplitPoint_Unscaled(pwc, fRectWidthPixels, fScale, nullptr, nullptr, nullptr))
			++uLines;
		// The first line counts its character height and each further one the line height: 3 lines
		// with heights 20 and 24 give 20 + 2 * 24 = 68.
		return uLines ? fCharacterHeight + f32(uLines - 1) * fLineHeight : 0.0f;
	}
	f32 fHeight = fCharacterHeight;
	// Each newline adds a line, even one that ends the text, and fRectWidthPixels plays no part.
	for (const char16_t* pwc = wszText; *pwc; ++pwc)
		if (*pwc == u'\n')
			fHeight += fLineHeight;
	return fHeight;
}

f32 Kelvo_Font_System::GetHeightOfText(const char16_t* wszText, const Kelvo_Bounding_Rectangle* pxClipRect,
									   f32 fLineSpacing, f32 fScale, u32 uFormat)
{
	const Kelvo_Font* pxFont = GetCurrentFont();
	if (!s_bAnyFontHasLoaded || !pxFont || !wszText || !*wszText)
		return 0.0f;
	Kelvo_Bounding_Rectangle xRect;
	// The offsets are needed only for the call; a height does not depend on them.
	f32 fX = 0.0f, fY = 0.0f;
	GetPixelClipRectAndScaleOffsets(xRect, fX, fY, pxClipRect, uFormat);
	// An inverted rectangle counts as empty too.
	if (xRect.MaxX - xRect.MinX <= 0.0f || xRect.MaxY - xRect.MinY <= 0.0f)
		return 0.0f;
	// An inline scale code at the start applies to the whole block, for the wrap width as well as
	// the height.
	const f32 fGlyphScale = fScale * GetInlinedScaleFactor(wszText) * pxFont->m_fFontScale;
	const f32 fCharHeight = YScale() * fGlyphScale * pxFont->m_fFontHeight;
	const f32 fHeight = GetTextHeight(wszText, uFormat, fCharHeight, xRect.MaxX - xRect.MinX, fGlyphScale,
									  fCharHeight * fLineSpacing);
	const f32 fH = f32(Kelvo_Viewport::Height);
	if ((uFormat & KELVO_FONT_VIEWING_AREA_COORDS) && Kelvo_Camera::s_pxCurrentCamera)
	{
		const Kelvo_ViewingArea& rxArea = Kelvo_Camera::s_pxCurrentCamera->ViewingArea;
		return (fHeight - rxArea.YOffset * fH) / (rxArea.Height * fH);
	}
	// The measuring was done in pixels, so a normalised caller gets a fraction back: 48 on a
	// viewport 480 high is 0.1.
	return uFormat & KELVO_FONT_NORMALISED_COORDS ? fHeight / fH : fHeight;
}
