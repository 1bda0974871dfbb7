// The font-sheet tool: rasterises a TrueType font with FreeType into the console's ROM-font layout
// and writes it as a C++ source that the host layer compiles in (Host/OS/Host_ROMFontData.h).
//
//   vandrels_fontsheet FONT.ttf OUTPUT.cpp
//
// Characters 0x20 to 0xFF (their Latin-1 code points) go into 16 x 16 cells, 16 columns by 8 rows a
// sheet, on I4 sheets (4-bit intensity in 8 x 8 tiles, the first texel of a pair in the high
// nibble). A glyph sits on the baseline 12 texels below its cell's top; its advance, rounded and at
// most the cell, is its width. A character the font lacks shows its missing-glyph box.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Tools/FontSheet/Tool_FontFace.h"

namespace
{
constexpr int kiFirstChar = 0x20, kiLastChar = 0xFF;
constexpr int kiCell = 16, kiAscent = 12, kiDescent = 4, kiLeading = 16;
constexpr int kiColumns = 16, kiRows = 8;
constexpr int kiSheetWidth = kiColumns * kiCell, kiSheetHeight = kiRows * kiCell;
constexpr int kiPixelSize = 14; // a cap height that fills the ascent, descenders within the descent
constexpr int kiCharsPerSheet = kiColumns * kiRows;
constexpr int kiNumSheets = (kiLastChar - kiFirstChar + kiCharsPerSheet) / kiCharsPerSheet;

struct Sheets
{
	std::vector<uint8_t> m_xCoverage = std::vector<uint8_t>(size_t(kiNumSheets) * kiSheetWidth * kiSheetHeight);
	std::vector<uint8_t> m_xWidths;

	uint8_t& At(int iSheet, int x, int y) { return m_xCoverage[(size_t(iSheet) * kiSheetHeight + y) * kiSheetWidth + x]; }
};

// Draws one glyph's coverage into its cell, clipped to the cell.
void DrawGlyph(Sheets& rxSheets, int iIndex, const Tool_FontGlyph& rxGlyph)
{
	const int iSheet = iIndex / kiCharsPerSheet, iCell = iIndex % kiCharsPerSheet;
	const int iCellX = (iCell % kiColumns) * kiCell, iCellY = (iCell / kiColumns) * kiCell;
	for (int r = 0; r < rxGlyph.m_iRows; ++r)
		for (int c = 0; c < rxGlyph.m_iWidth; ++c)
		{
			const int x = rxGlyph.m_iLeft + c, y = kiAscent - rxGlyph.m_iTop + r;
			if (x >= 0 && x < kiCell && y >= 0 && y < kiCell)
				rxSheets.At(iSheet, iCellX + x, iCellY + y) = rxGlyph.At(c, r);
		}
}

bool Rasterise(const char* szFont, Sheets& rxSheets)
{
	Tool_FontFace xFace;
	std::string xError;
	if (!xFace.Open(szFont, kiPixelSize, xError))
	{
		std::fprintf(stderr, "vandrels_fontsheet: %s\n", xError.c_str());
		return false;
	}
	for (int c = kiFirstChar; c <= kiLastChar; ++c)
	{
		Tool_FontGlyph xGlyph;
		if (!xFace.Render(uint32_t(c), xGlyph))
		{
			std::fprintf(stderr, "vandrels_fontsheet: cannot render character 0x%02X\n", c);
			return false;
		}
		DrawGlyph(rxSheets, c - kiFirstChar, xGlyph);
		const int iAdvance = xGlyph.m_iAdvance;
		rxSheets.m_xWidths.push_back(uint8_t(iAdvance < 0 ? 0 : iAdvance > kiCell ? kiCell : iAdvance));
	}
	return true;
}

// 8-bit coverage to the I4 layout: 8 x 8 tiles row by row, each tile's rows of four bytes.
std::vector<uint8_t> ToI4(Sheets& rxSheets)
{
	std::vector<uint8_t> xOut;
	for (int s = 0; s < kiNumSheets; ++s)
		for (int ty = 0; ty < kiSheetHeight; ty += 8)
			for (int tx = 0; tx < kiSheetWidth; tx += 8)
				for (int y = ty; y < ty + 8; ++y)
					for (int x = tx; x < tx + 8; x += 2)
					{
						const int iHigh = (rxSheets.At(s, x, y) * 15 + 127) / 255;
						const int iLow = (rxSheets.At(s, x + 1, y) * 15 + 127) / 255;
						xOut.push_back(uint8_t(iHigh << 4 | iLow));
					}
	return xOut;
}

void WriteBytes(FILE* pxFile, const char* szName, const std::vector<uint8_t>& rxBytes)
{
	std::fprintf(pxFile, "const u8 %s[%zu] = {", szName, rxBytes.size());
	for (size_t i = 0; i < rxBytes.size(); ++i)
		std::fprintf(pxFile, "%s%u,", i % 32 ? "" : "\n\t", rxBytes[i]);
	std::fprintf(pxFile, "\n};\n");
}

bool WriteSource(const char* szOutput, Sheets& rxSheets)
{
	const std::vector<uint8_t> xI4 = ToI4(rxSheets);
	const std::string xTemporary = std::string(szOutput) + ".tmp";
	FILE* pxFile = std::fopen(xTemporary.c_str(), "w");
	if (!pxFile)
		return false;
	std::fprintf(pxFile, "// Made by the font-sheet tool (Tools/FontSheet) at build time.\n");
	std::fprintf(pxFile, "#include \"Host/OS/Host_ROMFontData.h\"\n\nnamespace\n{\n");
	WriteBytes(pxFile, "s_aucWidths", rxSheets.m_xWidths);
	std::fprintf(pxFile, "alignas(32) ");
	WriteBytes(pxFile, "s_aucSheets", xI4);
	std::fprintf(pxFile, "} // namespace\n\nconst Host_ROMFontData g_xHostROMFontData = {%d, %d, %d, %d, %d, %d, %d, %d, %d, %d, "
						 "%d, %d, %d, s_aucWidths, s_aucSheets};\n",
				 kiFirstChar, kiLastChar, kiCell, kiCell, kiAscent, kiDescent, kiLeading, kiColumns, kiRows,
				 kiNumSheets, kiSheetWidth, kiSheetHeight, kiSheetWidth * kiSheetHeight / 2);
	const bool bWritten = std::fclose(pxFile) == 0;
	return bWritten && std::rename(xTemporary.c_str(), szOutput) == 0;
}
} // namespace

int main(int iArgc, char** apszArgv)
{
	if (iArgc != 3)
	{
		std::fprintf(stderr, "usage: vandrels_fontsheet FONT.ttf OUTPUT.cpp\n");
		return 64;
	}
	Sheets xSheets;
	if (!Rasterise(apszArgv[1], xSheets))
		return 1;
	if (!WriteSource(apszArgv[2], xSheets))
	{
		std::fprintf(stderr, "vandrels_fontsheet: cannot write %s\n", apszArgv[2]);
		return 1;
	}
	return 0;
}
