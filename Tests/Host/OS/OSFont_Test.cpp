// The ROM font: a Latin encoding, a load that fits the engine's buffer, and per character its sheet,
// cell and width; codes outside the sheets show the invalid character.
#include <gtest/gtest.h>

#include <vector>

#include "Host/OS/OSFont.h"

TEST(OSFont, LoadsIntoTheEnginesBufferAndFindsEachCharacter)
{
	EXPECT_EQ(OSGetFontEncode(), OS_FONT_ENCODE_ANSI);
	// The 64 extra bytes are a guard: the first of them must still be 0xEE after the load.
	std::vector<u8> aucBuffer(OS_FONT_SIZE_ANSI + 64, 0xEE);
	OSFontHeader* pxFont = reinterpret_cast<OSFontHeader*>(aucBuffer.data());
	ASSERT_TRUE(OSInitFont(pxFont));
	EXPECT_FALSE(OSInitFont(nullptr));
	const OSFontHeader& rxFont = *pxFont;
	EXPECT_EQ(rxFont.firstChar, 0x20);
	EXPECT_EQ(rxFont.lastChar, 0xFF);
	EXPECT_EQ(rxFont.ascent + rxFont.descent, rxFont.cellHeight);
	EXPECT_LE(rxFont.sheetImage + rxFont.sheetFullSize, OS_FONT_SIZE_ANSI);
	EXPECT_EQ(rxFont.sheetImage % 32, 0u);
	EXPECT_EQ(aucBuffer[OS_FONT_SIZE_ANSI], 0xEE) << "nothing written past the buffer";

	struct Case
	{
		const char* m_szText;
		u32 m_uIndex; // place on the sheets
	};
	// An index is the code less 0x20, so A is 33. Code 1 lies below the first character and must
	// land on the question mark's cell.
	for (const Case& rxCase : {Case{"A", 'A' - 0x20u}, Case{" ", 0u}, Case{"\xE9", 0xE9 - 0x20u}, Case{"\x01", '?' - 0x20u}})
	{
		void* pvSheet = nullptr;
		s32 x = -1, y = -1, iWidth = -1;
		// The result points just past the one byte read, so a caller can walk through a string
		// with it.
		EXPECT_EQ(OSGetFontTexture(rxCase.m_szText, &pvSheet, &x, &y, &iWidth), rxCase.m_szText + 1);
		// Cells run along a row, then down the rows, then on to the next sheet.
		const u32 uPerSheet = u32(rxFont.sheetColumn) * rxFont.sheetRow, uCell = rxCase.m_uIndex % uPerSheet;
		EXPECT_EQ(pvSheet, aucBuffer.data() + rxFont.sheetImage + rxCase.m_uIndex / uPerSheet * rxFont.sheetSize);
		EXPECT_EQ(x, s32(uCell % rxFont.sheetColumn * rxFont.cellWidth));
		EXPECT_EQ(y, s32(uCell / rxFont.sheetColumn * rxFont.cellHeight));
		EXPECT_GT(iWidth, 0);
		EXPECT_LE(iWidth, rxFont.cellWidth);
	}
	// The space's cell is empty, the A's is not.
	auto CellInk = [&](u32 uIndex) {
		const u8* pucSheet = aucBuffer.data() + rxFont.sheetImage;
		// No sheet is worked out here, so the index must lie on the first one.
		const u32 uCellX = uIndex % rxFont.sheetColumn * rxFont.cellWidth, uCellY = uIndex / rxFont.sheetColumn * rxFont.cellHeight;
		u32 uInk = 0;
		for (u32 y = uCellY; y < uCellY + rxFont.cellHeight; ++y)
			for (u32 x = uCellX; x < uCellX + rxFont.cellWidth; ++x)
			{
				// The sheet is stored in tiles of 8 by 8 pixels, 32 bytes each, two pixels to a
				// byte with the left one in the high half. Pixel x 13, y 10 is in tile column 1,
				// row 1, at byte 2 * 4 + 5 / 2 = 10, in the low half.
				const u8* pucTile = pucSheet + ((y / 8) * (rxFont.sheetWidth / 8) + x / 8) * 32;
				const u8 ucPair = pucTile[(y % 8) * 4 + (x % 8) / 2];
				uInk += (x & 1) ? (ucPair & 15) : (ucPair >> 4);
			}
		return uInk;
	};
	EXPECT_EQ(CellInk(0), 0u);
	// A pixel adds at most 15, so a sum above 100 needs at least seven inked pixels.
	EXPECT_GT(CellInk('A' - 0x20u), 100u);
	const char* szEmpty = "";
	// At the end of a string the pointer comes back without advancing, and the outputs may be
	// null.
	EXPECT_EQ(OSGetFontTexture(szEmpty, nullptr, nullptr, nullptr, nullptr), szEmpty);
}
