// Printing: the Print forms, the long-string printer that places, aligns, justifies and clips the
// lines, and the glyph quads with their shadows.
#include <cmath>

#include "Kelvo/Independent/Rendering/Kelvo_DisplayLimits.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"

namespace
{
// The line width when lines are not wrapped: nothing is too wide.
constexpr f32 kfUnwrappedWidth = 1e30f;
constexpr u32 kuShadowAlpha = 160, kuLightShadowAlpha = 64;

bool HasText(const char16_t* wszText) { return wszText && *wszText; }
bool HasText(const char* szText) { return szText && *szText; }

// The text itself, or with KELVO_FONT_PRINTF expanded with its arguments into the buffer.
template <typename C> const C* Expand(const C* szText, u32 uFormat, const Kelvo_PrintfArgList& rxArgs, C* pBuffer)
{
	// Without the flag the caller's own pointer comes back and the buffer stays unwritten; with it
	// the result lives in that buffer, which must outlast its use.
	if (!(uFormat & KELVO_FONT_PRINTF))
		return szText;
	Kelvo_PrintfToBfr(pBuffer, szText, rxArgs, Kelvo_Font_System::PRINT_BUFFER_CHARS, true);
	return pBuffer;
}
} // namespace

void Kelvo_Font_System::PrintAt(f32 fX, f32 fY, f32 fScale, u32 uColour, u32 uFormat, const char16_t* wszText,
								const Kelvo_PrintfArgList& rxArgs)
{
	if (!s_bAnyFontHasLoaded || !HasText(wszText))
		return;
	char16_t awcText[PRINT_BUFFER_CHARS];
	PrintLongString(Expand(wszText, uFormat, rxArgs, awcText), nullptr, fX, fY, 1.0f, fScale, uColour, uFormat);
}

void Kelvo_Font_System::PrintAt(f32 fX, f32 fY, f32 fScale, u32 uColour, u32 uFormat, const char* szText,
								const Kelvo_PrintfArgList& rxArgs)
{
	if (!s_bAnyFontHasLoaded || !HasText(szText))
		return;
	char acExpanded[PRINT_BUFFER_CHARS];
	char16_t awcText[PRINT_BUFFER_CHARS];
	// The text goes in as an argument of %S, not as the format, so a percent sign left in it is
	// not expanded again.
	Kelvo_PrintfToBfr(awcText, u"%S", PRINT_BUFFER_CHARS, true, Expand(szText, uFormat, rxArgs, acExpanded));
	PrintLongString(awcText, nullptr, fX, fY, 1.0f, fScale, uColour, uFormat);
}

bool Kelvo_Font_System::PrintInRect(const Kelvo_Bounding_Rectangle& rxRect, f32 fXOffset, f32 fYOffset,
									f32 fLineSpacing, f32 fScale, u32 uColour, u32 uFormat, const char16_t* wszText,
									const Kelvo_PrintfArgList& rxArgs)
{
	if (!s_bAnyFontHasLoaded || !HasText(wszText))
		return false;
	char16_t awcText[PRINT_BUFFER_CHARS];
	return PrintLongString(Expand(wszText, uFormat, rxArgs, awcText), &rxRect, fXOffset, fYOffset, fLineSpacing,
						   fScale, uColour, uFormat | KELVO_FONT_IN_RECT);
}

// The first 255 characters, each byte widened as a signed one, so bytes 0x80 to 0xFF become U+FF80 to
// U+FFFF.
bool Kelvo_Font_System::PrintInRect(const Kelvo_Bounding_Rectangle& rxRect, f32 fXOffset, f32 fYOffset,
									f32 fLineSpacing, f32 fScale, u32 uColour, u32 uFormat, const char* szText,
									const Kelvo_PrintfArgList& rxArgs)
{
	if (!s_bAnyFontHasLoaded || !HasText(szText))
		return false;
	char acExpanded[PRINT_BUFFER_CHARS];
	const char* szExpanded = Expand(szText, uFormat, rxArgs, acExpanded);
	// One more than the loop can fill, so the closing zero has a place even after
	// PRINT_BUFFER_CHARS characters.
	char16_t awcText[PRINT_BUFFER_CHARS + 1];
	u32 i = 0;
	for (; i < PRINT_BUFFER_CHARS && szExpanded[i]; ++i)
		awcText[i] = char16_t(s16(static_cast<signed char>(szExpanded[i])));
	awcText[i] = 0;
	return PrintLongString(awcText, &rxRect, fXOffset, fYOffset, fLineSpacing, fScale, uColour,
						   uFormat | KELVO_FONT_IN_RECT);
}

// Vertical alignment moves the whole block, so the text's height is worked out before a line is
// drawn. SplitLine then cuts one line at a time and DrawLine draws it at an x that depends on that
// line's width. The result tells whether a glyph was drawn, so it is false for a measure-only
// print.
bool Kelvo_Font_System::PrintLongString(const char16_t* wszString, const Kelvo_Bounding_Rectangle* pxClipRect,
										f32 fXOffset, f32 fYOffset, f32 fLineSpacing, f32 fScale, u32 uColour,
										u32 uFormat)
{
	// DrawLine, PrintChar and DrawShadow work from these statics, so they must be set before the
	// first line is drawn.
	s_uCharacterColour = uColour;
	s_uCharacterFormat = uFormat;
	const Kelvo_Font* pxFont = GetCurrentFont();
	// The text is tested again because expansion can empty it, as "%s" does with an empty
	// argument.
	if (!s_bAnyFontHasLoaded || !pxFont || !HasText(wszString))
		return false;
	const f32 fGlyphScale = fScale * GetInlinedScaleFactor(wszString) * pxFont->m_fFontScale;
	const f32 fCharHeight = YScale() * fGlyphScale * pxFont->m_fFontHeight;
	const f32 fLineHeight = fCharHeight * fLineSpacing;
	Kelvo_Bounding_Rectangle xRect;
	f32 fX = fXOffset, fY = fYOffset;
	GetPixelClipRectAndScaleOffsets(xRect, fX, fY, pxClipRect, uFormat);
	const f32 fRectWidth = xRect.MaxX - xRect.MinX, fRectHeight = xRect.MaxY - xRect.MinY;
	if (fRectWidth <= 0.0f || fRectHeight <= 0.0f)
		return false;
	const f32 fTextHeight = GetTextHeight(wszString, uFormat, fCharHeight, fRectWidth, fGlyphScale, fLineHeight);
	const bool bInRect = uFormat & KELVO_FONT_IN_RECT;
	if (bInRect)
	{
		// A wrapped line may take the rectangle's full width, so it starts at the left edge and
		// the x offset is dropped.
		fX = xRect.MinX + (uFormat & KELVO_FONT_WRAP ? 0.0f : fX);
		fY = xRect.MinY + fY;
	}
	// In a rectangle the block moves down by the spare height or half of it; about a point it
	// moves up. With a rectangle 300 high and text 100 high, centring adds 100 and base alignment
	// 200; about a point they add -50 and -100.
	if (uFormat & KELVO_FONT_CENTRE_Y)
		fY += bInRect ? 0.5f * (fRectHeight - fTextHeight) : -0.5f * fTextHeight;
	if (uFormat & KELVO_FONT_BASE_ALIGN)
		fY += bInRect ? fRectHeight - fTextHeight : -fTextHeight;
	const f32 fMaxWidth = uFormat & KELVO_FONT_WRAP ? fRectWidth : kfUnwrappedWidth;
	bool bDrawn = false;
	for (const char16_t* pwcLine = wszString; *pwcLine;)
	{
		const Line xLine = SplitLine(pwcLine, fMaxWidth, fGlyphScale);
		f32 fLineX = fX;
		if (uFormat & KELVO_FONT_CENTRE_X)
			fLineX += bInRect ? 0.5f * (fRectWidth - xLine.m_fWidth) : -0.5f * xLine.m_fWidth;
		if (uFormat & KELVO_FONT_RIGHT_ALIGN)
			fLineX += bInRect ? fRectWidth - xLine.m_fWidth : -xLine.m_fWidth;
		// The text's last line and a line ended by a newline keep their natural spacing, and a
		// single word has no gap to widen.
		const bool bJustify = (uFormat & KELVO_FONT_JUSTIFY) && xLine.m_iNumWords > 1 && !xLine.m_bTextEnded &&
							  xLine.m_eType != SPLIT_NEWLINE;
		// A line wholly above or below the rectangle is not drawn but still moves fY, so later
		// lines keep their places.
		if (fY <= xRect.MaxY && fY + fCharHeight >= xRect.MinY)
			bDrawn |= DrawLine(xLine, pwcLine, xRect, fLineX, fY, fGlyphScale, bJustify ? fRectWidth - xLine.m_fWidth : 0.0f);
		fY += fLineHeight;
		pwcLine = xLine.m_pwcNext;
	}
	return bDrawn;
}

// The characters of one line from the pen at fX while the pen lies inside the rectangle; the first
// space of each run of spaces takes one justification gap of whole pixels, the last gap the rest.
bool Kelvo_Font_System::DrawLine(const Line& rxLine, const char16_t* wszLine, const Kelvo_Bounding_Rectangle& rxRect,
								 f32 fX, f32 fY, f32 fScale, f32 fSpareWidth)
{
	const Kelvo_Font* pxFont = GetCurrentFont();
	const bool bDraw = !(s_uCharacterFormat & KELVO_FONT_MEASURE_ONLY);
	s32 iWordsLeft = rxLine.m_iNumWords;
	f32 fPen = fX, fKerning = 0.0f;
	bool bDrawn = false;
	for (const char16_t* pwc = wszLine; pwc < rxLine.m_pwcEnd && fPen <= rxRect.MaxX; ++pwc)
	{
		const Kelvo_Font_GlyphPage* pxPage = nullptr;
		// A line's closing newline lies before m_pwcEnd; like a character without a glyph, it
		// leaves pen and kerning unchanged.
		const Kelvo_Font_Glyph* pxGlyph = *pwc == u'\n' ? nullptr : pxFont->GetGlyphData(*pwc, s_uCharacterFormat, &pxPage);
		if (!pxGlyph)
			continue;
		f32 fCharX = fPen + fKerning;
		if (*pwc == u' ' && (pwc == wszLine || pwc[-1] != u' ') && fSpareWidth > 0.0f)
		{
			--iWordsLeft;
			// Each gap is a share of what is still left, so rounding errors do not add up. Four
			// words with 10 pixels to spare get 3 (10 / 3), then 4 (7 / 2), then the remaining 3.
			// A space that ends the line finds at most a fraction of a pixel, which truncates to
			// 0.
			const f32 fGap = iWordsLeft > 1 ? std::round(fSpareWidth / f32(iWordsLeft)) : std::trunc(fSpareWidth);
			fCharX += fGap;
			fSpareWidth -= fGap;
		}
		if (bDraw)
			bDrawn |= PrintChar(&rxRect, fCharX, fY, fScale, s_uCharacterColour, pxGlyph, pxPage);
		fPen = fCharX + GlyphWidth(*pwc, fScale);
		fKerning = GetCharSpacing(*pwc, pwc[1], fScale);
	}
	// SplitLine has counted this hyphen and its spacing in the line's width. If the loop stopped
	// early, the pen is past the right edge and the hyphen is left out.
	if (rxLine.m_bNeedHyphen && fPen <= rxRect.MaxX)
	{
		const Kelvo_Font_GlyphPage* pxPage = nullptr;
		const Kelvo_Font_Glyph* pxHyphen = pxFont->GetGlyphData(u'-', s_uCharacterFormat, &pxPage);
		const f32 fHyphenX = fPen + GetCharSpacing(rxLine.m_pwcEnd[-1], u'-', fScale);
		if (pxHyphen && bDraw)
			bDrawn |= PrintChar(&rxRect, fHyphenX, fY, fScale, s_uCharacterColour, pxHyphen, pxPage);
	}
	return bDrawn;
}

// Clips one glyph's quad to the rectangle, or to the display when there is none, and draws it over
// its shadow. The colour comes from s_uCharacterColour; the unnamed argument has no effect.
bool Kelvo_Font_System::PrintChar(const Kelvo_Bounding_Rectangle* pxPixelRect, f32 fStartX, f32 fStartY, f32 fScale,
								  u32, const Kelvo_Font_Glyph* pxThisGlyph, const Kelvo_Font_GlyphPage* pxGlyphPage)
{
	const Kelvo_Font* pxFont = GetCurrentFont();
	if (!pxFont || !pxThisGlyph || !pxGlyphPage || pxGlyphPage->m_uTexWidth == 0 || pxGlyphPage->m_uTexHeight == 0)
		return false;
	f32 fU0 = pxThisGlyph->u, fV0 = pxThisGlyph->v;
	f32 fU1 = fU0 + pxThisGlyph->width / f32(pxGlyphPage->m_uTexWidth);
	f32 fV1 = fV0 + pxFont->m_fFontHeight / f32(pxGlyphPage->m_uTexHeight);
	f32 fX0 = fStartX, fY0 = fStartY;
	f32 fX1 = fStartX + pxThisGlyph->width * fScale, fY1 = fStartY + YScale() * pxFont->m_fFontHeight * fScale;
	const Kelvo_Bounding_Rectangle xClip =
		pxPixelRect ? *pxPixelRect : Kelvo_DisplayLimits::Platform_GetBoundingRectangle();
	// Past this test, an edge to be cut and its opposite lie on different sides of the clip edge,
	// so Cut does not divide by zero.
	if (fX0 >= xClip.MaxX || fY0 >= xClip.MaxY || fX1 <= xClip.MinX || fY1 <= xClip.MinY)
		return false;
	// Each cut edge moves its texture coordinate in proportion.
	auto Cut = [](f32& rfNear, f32& rfNearUV, f32 fFar, f32 fFarUV, f32 fEdge) {
		// A glyph from x 90 to 110 with U from 0.2 to 0.4, cut at 95, starts at U 0.2 + 0.2 * 5 /
		// 20 = 0.25. The texture coordinate moves first because it needs the old edge.
		rfNearUV += (fFarUV - rfNearUV) * (fEdge - rfNear) / (fFar - rfNear);
		rfNear = fEdge;
	};
	if (fX0 < xClip.MinX)
		Cut(fX0, fU0, fX1, fU1, xClip.MinX);
	if (fX1 > xClip.MaxX)
		Cut(fX1, fU1, fX0, fU0, xClip.MaxX);
	if (fY0 < xClip.MinY)
		Cut(fY0, fV0, fY1, fV1, xClip.MinY);
	if (fY1 > xClip.MaxY)
		Cut(fY1, fV1, fY0, fV0, xClip.MaxY);
	Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
	rxQuad.SetRectXY(fX0, fY0, fX1 - fX0, fY1 - fY0);
	rxQuad.U[0] = rxQuad.U[3] = fU0;
	rxQuad.U[1] = rxQuad.U[2] = fU1;
	rxQuad.V[0] = rxQuad.V[1] = fV0;
	rxQuad.V[2] = rxQuad.V[3] = fV1;
	rxQuad.TextureIndex = pxGlyphPage->m_iFontTextureIndex;
	rxQuad.TranslucencyMode = s_eTranslucencyMode;
	rxQuad.m_bGouraudShaded = false;
	// The shadow is drawn first so that the glyph covers it; with both flags set the light one
	// wins.
	if (s_uCharacterFormat & KELVO_FONT_LIGHT_SHADOW)
		DrawShadow(kuLightShadowAlpha);
	else if (s_uCharacterFormat & KELVO_FONT_SHADOW)
		DrawShadow(kuShadowAlpha);
	// Must follow the shadow, since DrawShadow leaves its own colour in the shared quad.
	rxQuad.Colour = s_uCharacterColour;
	rxQuad.Render(true);
	return true;
}

// The glyph's quad moved by the shadow offset in black at a share of the text's alpha, drawn without
// resetting the quad, then moved back.
void Kelvo_Font_System::DrawShadow(u32 uAlpha)
{
	Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
	const u32 uTextAlpha = s_uCharacterColour >> 24;
	// A shadow fades with its text: at text alpha 128, a shadow alpha of 160 becomes 160 * 128 /
	// 255, rounded to 80.
	const u32 uShadowAlpha = u32(std::round(f32(uAlpha * uTextAlpha) / 255.0f));
	for (int i = 0; i < 4; ++i)
	{
		rxQuad.X[i] += s_fShadowOffsetX;
		rxQuad.Y[i] += s_fShadowOffsetY;
	}
	rxQuad.Colour = uShadowAlpha << 24;
	rxQuad.Render(false);
	for (int i = 0; i < 4; ++i)
	{
		rxQuad.X[i] -= s_fShadowOffsetX;
		rxQuad.Y[i] -= s_fShadowOffsetY;
	}
}
