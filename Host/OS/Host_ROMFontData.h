#pragma once
// The glyphs of the console's ROM font as this host provides them (ours): made at build time by the
// font-sheet tool (Tools/FontSheet) from a Debian font and compiled in. Characters firstChar to
// lastChar lie in order in cells of cellWidth x cellHeight texels, sheetColumns by sheetRows cells a
// sheet, on sheets of I4 texels in the graphics processor's tiled layout.
#include "Host/OS/Host_Types.h"

struct Host_ROMFontData
{
	u16 m_usFirstChar, m_usLastChar;
	u16 m_usCellWidth, m_usCellHeight;
	u16 m_usAscent, m_usDescent, m_usLeading;
	u16 m_usSheetColumns, m_usSheetRows, m_usNumSheets;
	u16 m_usSheetWidth, m_usSheetHeight;
	u32 m_uSheetSize;	// bytes of one sheet
	const u8* m_pucWidths; // advance in texels, one a character
	const u8* m_pucSheets; // m_usNumSheets sheets, one after the other
};

extern const Host_ROMFontData g_xHostROMFontData;
