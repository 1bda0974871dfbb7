/*
 * Paints a message as a picture of 8-bit RGB pixels. Host_FatalScreenDraw fills the background,
 * then walks the text, working out each character's position, and DrawGlyph blends the glyph in
 * from the font's sheets. DecodedSheets decodes those sheets on the first glyph and returns the
 * same static buffer afterwards.
 */
#include "Host/Window/Host_FatalScreen.h"

#include <cassert>

#include "Host/GX/GXEnum.h"
#include "Host/GX/Host_GXTexDecode.h"
#include "Host/OS/Host_ROMFontData.h"

namespace
{
constexpr s32 kiMargin = 32;
// Room for the decoded sheets: static, because a fatal screen may come from running out of memory.
constexpr u32 kuMostSheetTexels = 2 * 256 * 128;
u32 s_auSheets[kuMostSheetTexels];
bool s_bDecoded = false;

const u32* DecodedSheets(const Host_ROMFontData& rxFont)
{
	const u32 uSheetTexels = u32(rxFont.m_usSheetWidth) * rxFont.m_usSheetHeight;
	assert(uSheetTexels * rxFont.m_usNumSheets <= kuMostSheetTexels);
	if (!s_bDecoded)
	{
		// The sheets lie one after another on both sides: m_uSheetSize encoded bytes apart in the
		// font, uSheetTexels entries apart in the buffer.
		for (u32 i = 0; i < rxFont.m_usNumSheets; ++i)
			Host_GXDecodeTexLevel(GX_TF_I4, rxFont.m_pucSheets + size_t(i) * rxFont.m_uSheetSize, rxFont.m_usSheetWidth,
								  rxFont.m_usSheetHeight, rxFont.m_usSheetWidth, nullptr, 0,
								  s_auSheets + size_t(i) * uSheetTexels);
		s_bDecoded = true;
	}
	return s_auSheets;
}

// Coverage 0 keeps ucFrom and 255 gives ucTo. The arithmetic is signed so that it can also go
// down: from 200 to 100 at 128 is 200 - 50 = 150.
u8 Mix(u8 ucFrom, u8 ucTo, u32 uCoverage) { return u8(ucFrom + (s32(ucTo) - s32(ucFrom)) * s32(uCoverage) / 255); }

// Blends one glyph's cell into the picture at (iLeft, iTop), where its texels cover something.
void DrawGlyph(const Host_ROMFontData& rxFont, u32 uIndex, s32 iLeft, s32 iTop, GXColor xColour, u8* pucRGB)
{
	const u32 uPerSheet = u32(rxFont.m_usSheetColumns) * rxFont.m_usSheetRows;
	// Glyphs fill a sheet row by row, then go on to the next sheet. Were a sheet 8 columns by 4
	// rows, glyph 37 would be cell 5 of sheet 1, in column 5 of row 0.
	const u32 uCell = uIndex % uPerSheet;
	const u32* puSheet = DecodedSheets(rxFont) + size_t(uIndex / uPerSheet) * rxFont.m_usSheetWidth * rxFont.m_usSheetHeight;
	const u32 uCellX = uCell % rxFont.m_usSheetColumns * rxFont.m_usCellWidth;
	const u32 uCellY = uCell / rxFont.m_usSheetColumns * rxFont.m_usCellHeight;
	for (s32 y = 0; y < rxFont.m_usCellHeight; ++y)
		for (s32 x = 0; x < rxFont.m_usCellWidth; ++x)
		{
			const s32 iX = iLeft + x, iY = iTop + y;
			const u32 uCoverage = puSheet[(uCellY + y) * rxFont.m_usSheetWidth + uCellX + x] & 255;
			// Only the right and bottom edges need clipping: the caller starts at the margin and
			// moves right and down from there.
			if (uCoverage == 0 || iX >= s32(HOST_FATAL_SCREEN_WIDTH) || iY >= s32(HOST_FATAL_SCREEN_HEIGHT))
				continue;
			u8* puc = pucRGB + (size_t(iY) * HOST_FATAL_SCREEN_WIDTH + iX) * 3;
			puc[0] = Mix(puc[0], xColour.r, uCoverage);
			puc[1] = Mix(puc[1], xColour.g, uCoverage);
			puc[2] = Mix(puc[2], xColour.b, uCoverage);
		}
}
} // namespace

void Host_FatalScreenDraw(GXColor xForeground, GXColor xBackground, const char* szMessage, u8* pucRGB)
{
	for (u32 i = 0; i < HOST_FATAL_SCREEN_WIDTH * HOST_FATAL_SCREEN_HEIGHT; ++i)
	{
		pucRGB[i * 3] = xBackground.r;
		pucRGB[i * 3 + 1] = xBackground.g;
		pucRGB[i * 3 + 2] = xBackground.b;
	}
	const Host_ROMFontData& rxFont = g_xHostROMFontData;
	const s32 iRight = s32(HOST_FATAL_SCREEN_WIDTH) - kiMargin;
	s32 iX = kiMargin, iY = kiMargin;
	for (const char* pc = szMessage; *pc && iY < s32(HOST_FATAL_SCREEN_HEIGHT); ++pc)
	{
		// Through u8, because a plain char may be signed and bytes from 128 up would turn
		// negative.
		u32 uCode = u8(*pc);
		if (uCode == '\n')
		{
			iX = kiMargin;
			iY += rxFont.m_usLeading;
			continue;
		}
		if (uCode < rxFont.m_usFirstChar || uCode > rxFont.m_usLastChar)
			uCode = '?';
		const u32 uIndex = uCode - rxFont.m_usFirstChar;
		const s32 iAdvance = rxFont.m_pucWidths[uIndex];
		// The right limit is 640 - 32 = 608, so a 20-pixel character at 590 wraps. The second test
		// keeps a character already at the line's start from wrapping for nothing.
		if (iX + iAdvance > iRight && iX > kiMargin)
		{
			iX = kiMargin;
			iY += rxFont.m_usLeading;
		}
		DrawGlyph(rxFont, uIndex, iX, iY, xForeground, pucRGB);
		iX += iAdvance;
	}
}
