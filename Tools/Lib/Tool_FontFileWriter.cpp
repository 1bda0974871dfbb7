/*
 * Renders a face's character ranges into texture pages and writes the chunks that describe them.
 * Tool_MakeFont lays each range out, records the texture coordinates and paints the page; once all
 * pages exist it builds the kerning table and puts positions in it back into the glyph records.
 * The chunk writers then serialise that finished data, and the FONT and FNTK chunks must come from
 * the same Tool_FontData because the records index the table. The debug atlas shares the glyph
 * painting and texture steps but uses a fixed grid.
 */
#include "Tools/Lib/Tool_FontFileWriter.h"

#include <algorithm>

#include "Tools/FontSheet/Tool_FontFace.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_TPLWriter.h"
#include "Tools/Lib/Tool_TextureNamesChunkWriter.h"

namespace
{
constexpr u32 kuNameBytes = 100;
constexpr u32 kuPageWidth = 512;
constexpr u32 kuMaxTextureSide = 1024;
// Clear texels around every glyph, so that filtering at small scales never reaches a neighbour.
constexpr u32 kuGap = 2;

// Zero and one give 1, 300 gives 512; u must not exceed 2^31, the largest power a u32 holds.
u32 PowerOfTwoAtLeast(u32 u)
{
	u32 uPower = 1;
	while (uPower < u)
		uPower <<= 1;
	return uPower;
}

// A 100-byte name field: the name, then zeros (a name of 100 bytes or more is cut to 99).
void WriteName(Tool_ChunkWriter& rxOut, const std::string& xName)
{
	char acField[kuNameBytes] = {};
	std::copy_n(xName.begin(), std::min<size_t>(xName.size(), kuNameBytes - 1), acField);
	rxOut.Bytes(acField, kuNameBytes);
}

// The vectors run in parallel: entry i belongs to the range's first character plus i, from which
// Tool_MakeFont derives the character codes.
struct PageLayout
{
	std::vector<Tool_FontGlyph> m_axGlyphs;
	std::vector<u32> m_auX, m_auY; // each glyph's cell
	u32 m_uHeight = 0;
};

// Renders the range and places the cells row by row.
bool LayOutPage(const Tool_FontFace& rxFace, u16 usFirst, u16 usLast, u32 uCellHeight, PageLayout& rxLayout,
				std::string& rxError)
{
	u32 x = kuGap, y = kuGap;
	// The counter is wider than the u16 bounds, so a range ending at 0xFFFF still terminates
	// instead of wrapping to zero.
	for (u32 c = usFirst; c <= usLast; ++c)
	{
		Tool_FontGlyph xGlyph;
		if (!rxFace.Render(c, xGlyph))
		{
			rxError = "cannot render character " + std::to_string(c);
			return false;
		}
		const u32 uWidth = u32(std::max(xGlyph.m_iAdvance, 0));
		// The gap on the right counts too: at x = 490 a glyph 21 wide needs 513 texels and starts
		// a new row, while at 489 it needs 512 and stays.
		if (x + uWidth + kuGap > kuPageWidth)
		{
			x = kuGap;
			y += uCellHeight + kuGap;
		}
		rxLayout.m_auX.push_back(x);
		rxLayout.m_auY.push_back(y);
		rxLayout.m_axGlyphs.push_back(std::move(xGlyph));
		x += uWidth + kuGap;
	}
	// With cells 32 tall, three rows start at 2, 36 and 70; the last needs 70 + 32 + 2 = 104
	// texels, so the page is 128 tall.
	rxLayout.m_uHeight = PowerOfTwoAtLeast(y + uCellHeight + kuGap);
	if (rxLayout.m_uHeight > kuMaxTextureSide)
	{
		rxError = "the page of characters " + std::to_string(usFirst) + " to " + std::to_string(usLast) +
				  " does not fit a texture of 1024 texels";
		return false;
	}
	return true;
}

// Copies a glyph's coverage as IA8 texels (full intensity, the coverage as alpha) into the box of
// uWidth x uHeight texels at (uX, uY) of a texture uStride wide: its pen iPenX right of the box's left
// edge, its baseline iAscent below the box's top; coverage outside the box is cut.
void PutGlyph(std::vector<u32>& rauARGB, u32 uStride, const Tool_FontGlyph& rxGlyph, u32 uX, u32 uY, int iPenX,
			  int iAscent, u32 uWidth, u32 uHeight)
{
	for (int r = 0; r < rxGlyph.m_iRows; ++r)
		for (int c = 0; c < rxGlyph.m_iWidth; ++c)
		{
			// The glyph's top is measured up from the baseline: with an ascent of 20 and a top of
			// 15, its first row lands on row 5 of the box.
			const int x = iPenX + rxGlyph.m_iLeft + c, y = iAscent - rxGlyph.m_iTop + r;
			if (x < 0 || x >= int(uWidth) || y < 0 || y >= int(uHeight))
				continue;
			rauARGB[size_t(uY + u32(y)) * uStride + uX + u32(x)] = u32(rxGlyph.At(c, r)) << 24 | 0x00FFFFFF;
		}
}

std::vector<u8> IA8Texture(const std::vector<u32>& rauARGB, u32 uWidth, u32 uHeight, u32 uFilter)
{
	Tool_TPLImage xImage;
	xImage.m_usWidth = u16(uWidth);
	xImage.m_usHeight = u16(uHeight);
	xImage.m_uFormat = TOOL_TPL_IA8;
	xImage.m_uMinFilter = xImage.m_uMagFilter = uFilter;
	xImage.m_xTexels = Tool_TileTexels(TOOL_TPL_IA8, rauARGB, uWidth, uHeight);
	return Tool_WriteTPL({xImage});
}

// The coverage of each glyph inside its cell (its advance wide, the cell's height tall) as IA8 texels.
std::vector<u8> PageTexture(const PageLayout& rxLayout, u32 uCellHeight, int iAscent)
{
	// Uncovered texels are white with zero alpha, so filtering at a glyph's edge blends the alpha
	// and leaves the colour white.
	std::vector<u32> auARGB(size_t(kuPageWidth) * rxLayout.m_uHeight, 0x00FFFFFF);
	for (size_t i = 0; i < rxLayout.m_axGlyphs.size(); ++i)
	{
		const Tool_FontGlyph& rxGlyph = rxLayout.m_axGlyphs[i];
		PutGlyph(auARGB, kuPageWidth, rxGlyph, rxLayout.m_auX[i], rxLayout.m_auY[i], 0, iAscent, u32(rxGlyph.m_iAdvance),
				 uCellHeight);
	}
	return IA8Texture(auARGB, kuPageWidth, rxLayout.m_uHeight, Tool_TPLImage().m_uMinFilter);
}

// For each character with pairs: its index, then the count and the pairs.
bool MakeKerning(const Tool_FontFace& rxFace, Tool_FontData& rxFont, std::string& rxError)
{
	// Characters of all pages are gathered first, so that pairs whose two characters lie on
	// different pages are found as well.
	std::vector<u16> ausChars;
	for (const Tool_FontPage& rxPage : rxFont.m_axPages)
		for (const Tool_FontGlyphRecord& rxGlyph : rxPage.m_axGlyphs)
			ausChars.push_back(rxGlyph.m_usChar);
	for (Tool_FontPage& rxPage : rxFont.m_axPages)
		for (Tool_FontGlyphRecord& rxGlyph : rxPage.m_axGlyphs)
		{
			std::vector<u16> ausPairs;
			for (u16 usRight : ausChars)
				if (const int iKerning = rxFace.Kerning(rxGlyph.m_usChar, usRight))
				{
					ausPairs.push_back(usRight);
					// A negative kerning keeps its two's complement bits: -2 is stored as 0xFFFE.
					ausPairs.push_back(u16(s16(iKerning)));
				}
			if (ausPairs.empty())
				continue;
			// The default index 0xFFFF marks a glyph without pairs, so a real entry has to start
			// below it.
			if (rxFont.m_ausKerning.size() >= Tool_FontGlyphRecord().m_usKerningIndex)
			{
				rxError = "the kerning table outgrows its 16-bit indexes";
				return false;
			}
			// The index points at the count word. A first character with 3 pairs takes 1 + 3 * 2 =
			// 7 entries from index 0, so the next one starts at 7.
			rxGlyph.m_usKerningIndex = u16(rxFont.m_ausKerning.size());
			rxFont.m_ausKerning.push_back(u16(ausPairs.size() / 2));
			rxFont.m_ausKerning.insert(rxFont.m_ausKerning.end(), ausPairs.begin(), ausPairs.end());
		}
	return true;
}
} // namespace

bool Tool_MakeFont(const Tool_FontSpec& rxSpec, Tool_FontData& rxFont, std::string& rxError)
{
	Tool_FontFace xFace;
	if (!xFace.Open(rxSpec.m_xFacePath, rxSpec.m_iPixelSize, rxError))
		return false;
	const u32 uCellHeight = u32(xFace.Ascent() + xFace.Descent());
	// The result is reset once the face is open; a failure after this point leaves it partly
	// filled, so callers must not use it then.
	rxFont = Tool_FontData();
	rxFont.m_xName = rxSpec.m_xName;
	rxFont.m_fHeight = f32(uCellHeight);
	for (size_t p = 0; p < rxSpec.m_axRanges.size(); ++p)
	{
		const auto [usFirst, usLast] = rxSpec.m_axRanges[p];
		PageLayout xLayout;
		if (!LayOutPage(xFace, usFirst, usLast, uCellHeight, xLayout, rxError))
			return false;
		Tool_FontPage xPage;
		xPage.m_xTextureName = rxSpec.m_xFolder + rxSpec.m_xName + "_" + std::to_string(p) + ".tpl";
		xPage.m_usFirst = usFirst;
		xPage.m_usLast = usLast;
		xPage.m_uTexWidth = kuPageWidth;
		xPage.m_uTexHeight = xLayout.m_uHeight;
		// Positions become fractions of the texture (x = 128 gives 0.25) while the width stays in
		// texels; the kerning index is a placeholder until MakeKerning runs.
		for (size_t i = 0; i < xLayout.m_axGlyphs.size(); ++i)
			xPage.m_axGlyphs.push_back({f32(xLayout.m_auX[i]) / f32(kuPageWidth), f32(xLayout.m_auY[i]) / f32(xLayout.m_uHeight),
									   f32(std::max(xLayout.m_axGlyphs[i].m_iAdvance, 0)), u16(usFirst + i), 0xFFFF});
		xPage.m_aucTexture = PageTexture(xLayout, uCellHeight, xFace.Ascent());
		rxFont.m_axPages.push_back(std::move(xPage));
	}
	// Kerning comes last because it reads the characters of every page and writes into their
	// records.
	return MakeKerning(xFace, rxFont, rxError);
}

void Tool_WriteFontChunk(Tool_ChunkWriter& rxOut, const Tool_FontData& rxFont, s32 iVersion)
{
	rxOut.Begin("FONT", iVersion);
	WriteName(rxOut, rxFont.m_xName);
	rxOut.F32(rxFont.m_fHeight).U32(u32(rxFont.m_axPages.size()));
	for (const Tool_FontPage& rxPage : rxFont.m_axPages)
	{
		WriteName(rxOut, rxPage.m_xTextureName);
		rxOut.S32(rxPage.m_iTextureIndex).S32(0).U16(rxPage.m_usFirst).U16(rxPage.m_usLast);
		rxOut.U32(rxPage.m_uTexWidth).U32(rxPage.m_uTexHeight).U32(u32(rxPage.m_axGlyphs.size()));
		for (const Tool_FontGlyphRecord& rxGlyph : rxPage.m_axGlyphs)
			rxOut.F32(rxGlyph.m_fU).F32(rxGlyph.m_fV).F32(rxGlyph.m_fWidth).U16(rxGlyph.m_usChar).U16(rxGlyph.m_usKerningIndex);
	}
	rxOut.End();
}

void Tool_WriteFontKerningChunk(Tool_ChunkWriter& rxOut, const Tool_FontData& rxFont)
{
	rxOut.Begin("FNTK").U32(u32(rxFont.m_ausKerning.size()));
	for (u16 usEntry : rxFont.m_ausKerning)
		rxOut.U16(usEntry);
	rxOut.End();
}

void Tool_WriteFontTextureNamesChunk(Tool_ChunkWriter& rxOut, const Tool_FontData& rxFont)
{
	std::vector<std::string> axNames;
	for (const Tool_FontPage& rxPage : rxFont.m_axPages)
		axNames.push_back(rxPage.m_xTextureName);
	Tool_TextureNamesChunkWriter::Write(rxOut, axNames, 3);
}

std::string Tool_FontTexturePath(const Tool_FontPage& rxPage)
{
	std::string xPath = "graphics/" + rxPage.m_xTextureName;
	// The name "fonts\name_0.tpl" gives "graphics/fonts/name_0.tpl".
	std::replace(xPath.begin(), xPath.end(), '\\', '/');
	return xPath;
}

bool Tool_MakeDebugFontAtlas(const std::string& xFacePath, int iPixelSize, std::vector<u8>& raucTexture,
							 std::string& rxError)
{
	constexpr u32 kuSide = 256, kuCell = 16, kuGlyphWidth = 10, kuGlyphHeight = 14;
	Tool_FontFace xFace;
	if (!xFace.Open(xFacePath, iPixelSize, rxError))
		return false;
	// The face's line centred in the glyph's height.
	const int iAscent = xFace.Ascent() + (int(kuGlyphHeight) - xFace.Ascent() - xFace.Descent()) / 2;
	std::vector<u32> auARGB(size_t(kuSide) * kuSide, 0x00FFFFFF);
	for (u32 c = 0x21; c < 0x100; ++c)
	{
		if (c >= 0x7F && c <= 0xA0)
			continue;
		Tool_FontGlyph xGlyph;
		if (!xFace.Render(c, xGlyph))
		{
			rxError = "the face cannot render character " + std::to_string(c);
			return false;
		}
		// For 'A' (0x41) the box starts at column 1 * 16 + 1 = 17 and row 4 * 16 + 1 = 65; an
		// advance of 8 puts the pen (10 - 8) / 2 = 1 texel in.
		PutGlyph(auARGB, kuSide, xGlyph, c % 16 * kuCell + 1, c / 16 * kuCell + 1, (int(kuGlyphWidth) - xGlyph.m_iAdvance) / 2,
				 iAscent, kuGlyphWidth, kuGlyphHeight);
	}
	raucTexture = IA8Texture(auARGB, kuSide, kuSide, 0);
	return true;
}
