/*
 * Copies the built-in font into a buffer the caller owns, then finds each character's picture in
 * it. OSInitFont writes the header, width table and sheets and remembers the buffer's address.
 * OSGetFontTexture works from that address alone, so OSInitFont must have succeeded first and the
 * buffer must stay alive.
 */
#include "Host/OS/OSFont.h"

#include <cstring>

#include "Host/GX/GXEnum.h"
#include "Host/OS/Host_MemoryWrites.h"
#include "Host/OS/Host_ROMFontData.h"

namespace
{
constexpr u32 kuWidthTableOffset = sizeof(OSFontHeader);

OSFontHeader* s_pxFont = nullptr;

u32 SheetImageOffset(const Host_ROMFontData& rxData)
{
	// Rounds the end of the width table up to 32 bytes: a 44-byte header and 224 widths (0x20 to
	// 0xFF) end at 268, so the sheets start at 288.
	return (kuWidthTableOffset + rxData.m_usLastChar - rxData.m_usFirstChar + 1 + 31) & ~31u;
}

u32 LoadedSize(const Host_ROMFontData& rxData)
{
	return SheetImageOffset(rxData) + rxData.m_uSheetSize * rxData.m_usNumSheets;
}

u16 WidestCharacter(const Host_ROMFontData& rxData)
{
	u16 usWidest = 0;
	for (u32 i = 0; i <= u32(rxData.m_usLastChar - rxData.m_usFirstChar); ++i)
		usWidest = rxData.m_pucWidths[i] > usWidest ? rxData.m_pucWidths[i] : usWidest;
	return usWidest;
}

const u8* Bytes(const OSFontHeader* pxFont) { return reinterpret_cast<const u8*>(pxFont); }
} // namespace

u16 OSGetFontEncode() { return OS_FONT_ENCODE_ANSI; }

BOOL OSInitFont(OSFontHeader* pxFontData)
{
	const Host_ROMFontData& rxData = g_xHostROMFontData;
	// Also refuses font data that would overrun the buffer; nothing has been written by then, and
	// a font loaded earlier stays in use.
	if (!pxFontData || LoadedSize(rxData) > OS_FONT_SIZE_ANSI)
		return FALSE;
	OSFontHeader& rxHeader = *pxFontData;
	rxHeader = OSFontHeader{};
	rxHeader.fontType = OS_FONT_ENCODE_ANSI;
	rxHeader.firstChar = rxData.m_usFirstChar;
	rxHeader.lastChar = rxData.m_usLastChar;
	// Has to lie between firstChar and lastChar, because the lookup does not check the substitute
	// again.
	rxHeader.invalChar = '?';
	rxHeader.ascent = rxData.m_usAscent;
	rxHeader.descent = rxData.m_usDescent;
	rxHeader.width = WidestCharacter(rxData);
	rxHeader.leading = rxData.m_usLeading;
	rxHeader.cellWidth = rxData.m_usCellWidth;
	rxHeader.cellHeight = rxData.m_usCellHeight;
	rxHeader.sheetSize = rxData.m_uSheetSize;
	rxHeader.sheetFormat = GX_TF_I4;
	rxHeader.sheetColumn = rxData.m_usSheetColumns;
	rxHeader.sheetRow = rxData.m_usSheetRows;
	rxHeader.sheetWidth = rxData.m_usSheetWidth;
	rxHeader.sheetHeight = rxData.m_usSheetHeight;
	rxHeader.widthTable = kuWidthTableOffset;
	rxHeader.sheetImage = SheetImageOffset(rxData);
	rxHeader.sheetFullSize = rxData.m_uSheetSize * rxData.m_usNumSheets;
	u8* pucBase = reinterpret_cast<u8*>(pxFontData);
	std::memcpy(pucBase + rxHeader.widthTable, rxData.m_pucWidths, rxData.m_usLastChar - rxData.m_usFirstChar + 1);
	std::memcpy(pucBase + rxHeader.sheetImage, rxData.m_pucSheets, rxHeader.sheetFullSize);
	Host_MemoryWritten(pucBase + rxHeader.sheetImage, rxHeader.sheetFullSize); // the sheets are textures
	s_pxFont = pxFontData;
	return TRUE;
}

const char* OSGetFontTexture(const char* szString, void** ppImage, s32* piX, s32* piY, s32* piWidth)
{
	// At the end of the text the pointer comes back unmoved and the outputs keep their old values.
	if (!szString || !*szString || !s_pxFont)
		return szString;
	const OSFontHeader& rxFont = *s_pxFont;
	// Through u8, since a signed char above 0x7F would turn into a huge code and be shown as '?'.
	u32 uCode = static_cast<u8>(*szString);
	if (uCode < rxFont.firstChar || uCode > rxFont.lastChar)
		uCode = rxFont.invalChar;
	const u32 uIndex = uCode - rxFont.firstChar;
	const u32 uPerSheet = u32(rxFont.sheetColumn) * rxFont.sheetRow;
	// Cells fill a sheet row by row: with 10 columns and 5 rows, 'A' (index 33) is on sheet 0,
	// column 3, row 3.
	const u32 uSheet = uIndex / uPerSheet, uCell = uIndex % uPerSheet;
	if (ppImage)
		*ppImage = const_cast<u8*>(Bytes(s_pxFont) + rxFont.sheetImage + uSheet * rxFont.sheetSize);
	if (piX)
		*piX = s32(uCell % rxFont.sheetColumn * rxFont.cellWidth);
	if (piY)
		*piY = s32(uCell / rxFont.sheetColumn * rxFont.cellHeight);
	if (piWidth)
		*piWidth = Bytes(s_pxFont)[rxFont.widthTable + uIndex];
	return szString + 1;
}
