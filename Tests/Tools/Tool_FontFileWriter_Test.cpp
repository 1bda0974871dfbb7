// The font-file writer: the FONT and FNTK chunks pinned to bytes worked out by hand from the layout,
// and a font made from a DejaVu face through FreeType: dense pages in character order, each glyph's
// width its advance, its coverage inside its rectangle and clear texels around it, and the kerning
// pairs FreeType gives for the face.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/GX/GXEnum.h"
#include "Host/GX/Host_GXTexDecode.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Tools/DiscBuilder/Tool_DiscBuilder.h"
#include "Tools/FontSheet/Tool_FontFace.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_FontFileWriter.h"

namespace
{
// Builds the fixed 100-byte name field of the FONT chunk: the characters, then zeros to the end. A
// name may have at most 99 characters if a closing zero is to remain.
std::vector<u8> Name(const char* szName)
{
	std::vector<u8> aucField(100, 0);
	for (size_t i = 0; szName[i]; ++i)
		aucField[i] = u8(szName[i]);
	return aucField;
}

void Append(std::vector<u8>& raucTo, const std::vector<u8>& aucBytes) { raucTo.insert(raucTo.end(), aucBytes.begin(), aucBytes.end()); }

// The alpha of each texel of an IA8 texture palette of one image, row by row.
std::vector<u8> TextureAlpha(const std::vector<u8>& rxFile, u32 uExpectedWidth, u32 uExpectedHeight)
{
	// The image table is taken to start right after a 12-byte palette header, so the word at 12 is
	// the first image's header offset. That header holds height before width as 16-bit values,
	// then the format, then the offset of the texels, all big-endian.
	const u32 uImageHeader = Kelvo_Endian::Load<u32>(&rxFile[12]);
	const u32 uHeight = Kelvo_Endian::Load<u16>(&rxFile[uImageHeader]), uWidth = Kelvo_Endian::Load<u16>(&rxFile[uImageHeader + 2]);
	EXPECT_EQ(Kelvo_Endian::Load<u32>(&rxFile[uImageHeader + 4]), u32(GX_TF_IA8));
	EXPECT_EQ(uWidth, uExpectedWidth);
	EXPECT_EQ(uHeight, uExpectedHeight);
	const u32 uTexels = Kelvo_Endian::Load<u32>(&rxFile[uImageHeader + 8]);
	std::vector<u32> auARGB(size_t(uWidth) * uHeight);
	// IA8 texels are stored in tiles. Decoding puts them in row order with the width as stride, so
	// callers can index the result as y * width + x. The format needs no palette, hence the null
	// and 0.
	Host_GXDecodeTexLevel(GX_TF_IA8, &rxFile[uTexels], uWidth, uHeight, uWidth, nullptr, 0, auARGB.data());
	std::vector<u8> aucAlpha;
	for (u32 uARGB : auARGB)
	{
		// Intensity must be full even where a texel is clear, which leaves the alpha as the only
		// carrier of the glyph's shape.
		EXPECT_EQ(uARGB & 0xFFFFFF, 0xFFFFFFu) << "full intensity everywhere";
		aucAlpha.push_back(u8(uARGB >> 24));
	}
	return aucAlpha;
}

std::vector<u8> PageAlpha(const Tool_FontPage& rxPage)
{
	return TextureAlpha(rxPage.m_aucTexture, rxPage.m_uTexWidth, rxPage.m_uTexHeight);
}
} // namespace

TEST(Tool_FontFileWriter, FontAndKerningChunksMatchTheirLayoutByteForByte)
{
	Tool_FontData xFont;
	xFont.m_xName = "ab";
	xFont.m_fHeight = 2.0f;
	Tool_FontPage xPage;
	xPage.m_xTextureName = "t";
	xPage.m_usFirst = xPage.m_usLast = 'A';
	xPage.m_uTexWidth = 4;
	xPage.m_uTexHeight = 2;
	// The closing 0 is an index into m_ausKerning, not a mark for no kerning; that mark is 0xFFFF.
	xPage.m_axGlyphs = {{0.25f, 0.5f, 3.0f, 'A', 0}};
	xFont.m_axPages = {xPage};
	// One run of the kerning table: a count of 1, then the pair's second character 'B' and its
	// signed amount, 0xFFFF being -1.
	xFont.m_ausKerning = {1, 'B', 0xFFFF};
	Tool_ChunkWriter xFile;
	Tool_WriteFontChunk(xFile, xFont);
	Tool_WriteFontKerningChunk(xFile, xFont);

	std::vector<u8> aucExpected = {'K', 'e', 'l', 'v', 'o', ' ', ' ', ' '};
	// The size counts the 16-byte header: 16 + 100 for the name + 8 for height and page count make
	// 124, and the page adds 100 + 24 + 16 for its one glyph, giving 264, or 0x108.
	Append(aucExpected, {'T', 'N', 'O', 'F', 0, 0, 1, 0x08, 0, 0, 0, 3, 0, 0, 0, 0}); // 264 bytes, version 3
	Append(aucExpected, Name("ab"));
	Append(aucExpected, {0x40, 0, 0, 0, 0, 0, 0, 1}); // height 2.0, one page
	Append(aucExpected, Name("t"));
	Append(aucExpected, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 'A', 0, 'A', 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 1});
	Append(aucExpected, {0x3E, 0x80, 0, 0, 0x3F, 0, 0, 0, 0x40, 0x40, 0, 0, 0, 'A', 0, 0}); // 0.25, 0.5, 3.0, 'A', 0
	// 16 bytes of header, a count of three 16-bit values and the 6 bytes they take make 26; the
	// chunk is not padded to a multiple of four.
	Append(aucExpected, {'K', 'T', 'N', 'F', 0, 0, 0, 26, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 1, 0, 'B', 0xFF, 0xFF});
	EXPECT_EQ(xFile.Data(), aucExpected);
}

TEST(Tool_FontFileWriter, FontsFromAFaceHoldEveryCharacterWithItsCoverageAndKerning)
{
	const std::string xFace = std::string(Tool_DiscBuilder::DEFAULT_FONT_FOLDER) + "/DejaVuSans.ttf";
	Tool_FontSpec xSpec;
	xSpec.m_xName = "sans";
	xSpec.m_xFacePath = xFace;
	xSpec.m_iPixelSize = 20;
	Tool_FontData xFont;
	std::string xError;
	ASSERT_TRUE(Tool_MakeFont(xSpec, xFont, xError)) << xError;
	Tool_FontFace xFreeType;
	ASSERT_TRUE(xFreeType.Open(xFace, 20, xError));
	const int iHeight = xFreeType.Ascent() + xFreeType.Descent();
	EXPECT_EQ(xFont.m_fHeight, f32(iHeight));
	ASSERT_EQ(xFont.m_axPages.size(), 2u);
	for (size_t p = 0; p < xFont.m_axPages.size(); ++p)
	{
		const Tool_FontPage& rxPage = xFont.m_axPages[p];
		// The stored name uses a backslash and has no root folder, while the path on disc uses
		// forward slashes under graphics/.
		EXPECT_EQ(rxPage.m_xTextureName, "fonts\\sans_" + std::to_string(p) + ".tpl");
		EXPECT_EQ(Tool_FontTexturePath(rxPage), "graphics/fonts/sans_" + std::to_string(p) + ".tpl");
		// With no gaps between first and last, a character's glyph is found at its code minus
		// m_usFirst.
		ASSERT_EQ(rxPage.m_axGlyphs.size(), size_t(rxPage.m_usLast - rxPage.m_usFirst + 1)) << "a dense page";
		const std::vector<u8> aucAlpha = PageAlpha(rxPage);
		// Marks each texel that belongs to some glyph's advance-by-line box, so the rest of the
		// page can be checked for stray coverage afterwards.
		std::vector<bool> abInGlyph(aucAlpha.size(), false);
		for (size_t i = 0; i < rxPage.m_axGlyphs.size(); ++i)
		{
			const Tool_FontGlyphRecord& rxGlyph = rxPage.m_axGlyphs[i];
			EXPECT_EQ(rxGlyph.m_usChar, rxPage.m_usFirst + i) << "in character order";
			Tool_FontGlyph xRendered;
			ASSERT_TRUE(xFreeType.Render(rxGlyph.m_usChar, xRendered));
			EXPECT_EQ(rxGlyph.m_fWidth, f32(xRendered.m_iAdvance)) << "character " << rxGlyph.m_usChar;
			// The coverage that lies inside the advance and the line, at the baseline's place.
			const u32 x0 = u32(rxGlyph.m_fU * f32(rxPage.m_uTexWidth)), y0 = u32(rxGlyph.m_fV * f32(rxPage.m_uTexHeight));
			for (int y = 0; y < iHeight; ++y)
				for (int x = 0; x < xRendered.m_iAdvance; ++x)
				{
					// Turns a place in the glyph's box into a column and row of the rendered
					// bitmap. With an ascent of 19 and a top of 15, line row 4 is bitmap row 0.
					// Places outside the bitmap count as coverage 0, and bitmap parts beyond the
					// advance are not compared.
					const int c = x - xRendered.m_iLeft, r = y - (xFreeType.Ascent() - xRendered.m_iTop);
					const u8 ucCoverage = c >= 0 && c < xRendered.m_iWidth && r >= 0 && r < xRendered.m_iRows ? xRendered.At(c, r) : 0;
					const size_t uTexel = size_t(y0 + u32(y)) * rxPage.m_uTexWidth + x0 + u32(x);
					ASSERT_EQ(aucAlpha[uTexel], ucCoverage) << "character " << rxGlyph.m_usChar << " at " << x << "," << y;
					abInGlyph[uTexel] = true;
				}
		}
		for (size_t t = 0; t < aucAlpha.size(); ++t)
		{
			if (!abInGlyph[t])
			{
				ASSERT_EQ(aucAlpha[t], 0) << "texel " << t << " lies outside every glyph";
			}
		}
	}
	// Every pair FreeType kerns is in the table under its first character, with its amount.
	u32 uPairs = 0;
	// Both sides run over all pages, so pairs whose characters lie on different pages are checked
	// too.
	for (const Tool_FontPage& rxLeftPage : xFont.m_axPages)
		for (const Tool_FontGlyphRecord& rxLeft : rxLeftPage.m_axGlyphs)
			for (const Tool_FontPage& rxRightPage : xFont.m_axPages)
				for (const Tool_FontGlyphRecord& rxRight : rxRightPage.m_axGlyphs)
				{
					const int iKerning = xFreeType.Kerning(rxLeft.m_usChar, rxRight.m_usChar);
					int iFound = 0;
					// A run starts at the glyph's index with its pair count, followed by character
					// and amount in turn. Pair i therefore has its character at index + 1 + 2i and
					// its amount one further.
					if (rxLeft.m_usKerningIndex != 0xFFFF)
						for (u32 i = 0; i < xFont.m_ausKerning[rxLeft.m_usKerningIndex]; ++i)
							if (xFont.m_ausKerning[rxLeft.m_usKerningIndex + 1 + 2 * i] == rxRight.m_usChar)
								iFound = s16(xFont.m_ausKerning[rxLeft.m_usKerningIndex + 2 + 2 * i]);
					// A pair absent from the table leaves iFound at 0, so this also fails if the
					// table kerns a pair that FreeType does not.
					ASSERT_EQ(iFound, iKerning) << rxLeft.m_usChar << " before " << rxRight.m_usChar;
					uPairs += iKerning != 0;
				}
	// Without this floor, a face with no kerning would match an empty table and the loop above
	// would prove nothing.
	EXPECT_GT(uPairs, 100u) << "the face kerns";
	EXPECT_NE(xFreeType.Kerning('A', 'V'), 0);

	xSpec.m_xFacePath = "/no/such/face.ttf";
	EXPECT_FALSE(Tool_MakeFont(xSpec, xFont, xError));
	EXPECT_EQ(xError, "cannot open /no/such/face.ttf");
}

// The debug text's atlas: each character's coverage in the 10 x 14 box one texel in from its cell's
// corner, centred on its advance with the face's line centred in the box; everything else clear.
TEST(Tool_FontFileWriter, TheDebugAtlasHoldsEachCharacterInItsCellsBox)
{
	const std::string xFace = std::string(Tool_DiscBuilder::DEFAULT_FONT_FOLDER) + "/DejaVuSansMono.ttf";
	std::vector<u8> aucTexture;
	std::string xError;
	ASSERT_TRUE(Tool_MakeDebugFontAtlas(xFace, 11, aucTexture, xError)) << xError;
	const std::vector<u8> aucAlpha = TextureAlpha(aucTexture, 256, 256);
	Tool_FontFace xFreeType;
	ASSERT_TRUE(xFreeType.Open(xFace, 11, xError));
	ASSERT_LE(xFreeType.Ascent() + xFreeType.Descent(), 14) << "the face's line fits the box";
	// Spare rows are split above and below the line, the odd one going below: a line of 11 rows
	// leaves 3, so the baseline moves down by 1.
	const int iBaseline = xFreeType.Ascent() + (14 - xFreeType.Ascent() - xFreeType.Descent()) / 2;
	std::vector<u8> aucExpected(256 * 256, 0);
	for (u32 c = 0x21; c < 0x100; ++c)
	{
		// 0x7F to 0xA0 are skipped, and the space lies before the loop's start. Their cells stay
		// zero in aucExpected, so the atlas must leave them clear.
		if (c >= 0x7F && c <= 0xA0)
			continue;
		Tool_FontGlyph xGlyph;
		ASSERT_TRUE(xFreeType.Render(c, xGlyph));
		// An advance of 7 leaves 3 spare columns and puts the pen at 1.
		const int iPen = (10 - xGlyph.m_iAdvance) / 2;
		for (int r = 0; r < xGlyph.m_iRows; ++r)
			for (int k = 0; k < xGlyph.m_iWidth; ++k)
			{
				const int x = iPen + xGlyph.m_iLeft + k, y = iBaseline - xGlyph.m_iTop + r;
				// Coverage outside the 10 x 14 box is dropped. Cells are 16 x 16, the code's high
				// four bits giving the row and its low four the column: 'A' is 0x41, so its box
				// starts at x 17, y 65.
				if (x >= 0 && x < 10 && y >= 0 && y < 14)
					aucExpected[size_t(c / 16 * 16 + 1 + u32(y)) * 256 + c % 16 * 16 + 1 + u32(x)] = xGlyph.At(k, r);
			}
	}
	u32 uDiffering = 0, uLit = 0;
	for (size_t i = 0; i < aucAlpha.size(); ++i)
	{
		uDiffering += aucAlpha[i] != aucExpected[i];
		uLit += aucAlpha[i] != 0;
	}
	EXPECT_EQ(uDiffering, 0u);
	// Two blank atlases would also show no differences, so a minimum of lit texels is required.
	EXPECT_GT(uLit, 5000u);
	// 'A' (row 4, column 1) fills most of its box and reaches no further.
	u32 uInA = 0;
	for (u32 y = 64; y < 80; ++y)
		for (u32 x = 16; x < 32; ++x)
			if (aucAlpha[y * 256 + x])
			{
				++uInA;
				EXPECT_TRUE(x >= 17 && x < 27 && y >= 65 && y < 79) << x << "," << y;
			}
	EXPECT_GT(uInA, 30u);
}
