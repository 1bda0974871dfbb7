// Texel decoding: each format from bytes laid out by hand after its definition (block sizes and order,
// texel packing, channel widening), checked at texels that show the block order, the packing within a
// block and the padding of a partial block.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Host/GX/GXEnum.h"
#include "Host/GX/Host_GXTexDecode.h"

namespace
{
struct Texel
{
	u32 m_uX, m_uY, m_uARGB;
};

struct Case
{
	const char* m_szName;
	u32 m_uFormat, m_uWidth, m_uHeight;
	std::vector<std::pair<u32, u8>> m_axBytes; // byte offset, value; all others zero
	std::vector<Texel> m_axTexels;
};

std::vector<u32> Decode(const Case& rxCase, const u32* puPalette = nullptr, u32 uEntries = 1)
{
	std::vector<u8> aucBytes(Host_GXTexLevelBytes(rxCase.m_uFormat, rxCase.m_uWidth, rxCase.m_uHeight));
	for (const auto& [uOffset, ucValue] : rxCase.m_axBytes)
		aucBytes.at(uOffset) = ucValue;
	const u32 uStride = (rxCase.m_uWidth + 7) & ~7u;
	std::vector<u32> auOut(uStride * ((rxCase.m_uHeight + 7) & ~7u), 0xDEADBEEF);
	static const u32 s_uZero = 0;
	Host_GXDecodeTexLevel(rxCase.m_uFormat, aucBytes.data(), rxCase.m_uWidth, rxCase.m_uHeight, uStride,
						  puPalette ? puPalette : &s_uZero, uEntries, auOut.data());
	return auOut;
}

void Check(const Case& rxCase, const std::vector<u32>& auOut)
{
	const u32 uStride = (rxCase.m_uWidth + 7) & ~7u;
	for (const Texel& rxTexel : rxCase.m_axTexels)
		EXPECT_EQ(auOut[rxTexel.m_uY * uStride + rxTexel.m_uX], rxTexel.m_uARGB)
			<< rxCase.m_szName << " texel " << rxTexel.m_uX << "," << rxTexel.m_uY;
}

// Block sizes: 8x8 for the 4-bit formats, 8x4 for the 8-bit ones, 4x4 for the 16-bit ones (32 bytes a
// block) and RGBA8 (64 bytes); blocks run left to right, then down.
TEST(GXTexDecodeTest, DirectFormats)
{
	const Case axCases[] = {
		// I4 16x8: two blocks across; the high nibble is the left texel; 4 bits widen by 17.
		{"I4", GX_TF_I4, 16, 8, {{0, 0x1F}, {4, 0x80}, {32, 0x5A}, {63, 0x0C}},
		 {{0, 0, 0x11111111}, {1, 0, 0xFFFFFFFF}, {0, 1, 0x88888888}, {8, 0, 0x55555555}, {9, 0, 0xAAAAAAAA},
		  {14, 7, 0}, {15, 7, 0xCCCCCCCC}}},
		// I8 8x8: two blocks down, 8 bytes a row.
		{"I8", GX_TF_I8, 8, 8, {{9, 0x42}, {63, 0x99}}, {{1, 1, 0x42424242}, {7, 7, 0x99999999}, {0, 0, 0}}},
		// IA4: alpha in the high nibble.
		{"IA4", GX_TF_IA4, 8, 4, {{3, 0x3C}}, {{3, 0, 0x33CCCCCC}}},
		// IA8 8x4: alpha first, then intensity; block 1 starts at byte 32.
		{"IA8", GX_TF_IA8, 8, 4, {{0, 0x40}, {1, 0xC0}, {32, 0xFF}, {33, 0x12}, {38, 0x80}, {39, 0x01}},
		 {{0, 0, 0x40C0C0C0}, {4, 0, 0xFF121212}, {7, 0, 0x80010101}}},
		// RGB565: 5, 6, 5 bits widened by repeating their top bits.
		{"RGB565", GX_TF_RGB565, 4, 4, {{0, 0xF8}, {1, 0x00}, {2, 0x07}, {3, 0xE0}, {30, 0x84}, {31, 0x10}},
		 {{0, 0, 0xFFFF0000}, {1, 0, 0xFF00FF00}, {3, 3, 0xFF848284}}},
		// RGB5A3: top bit set, RGB555; clear, alpha 3 bits and RGB444.
		{"RGB5A3", GX_TF_RGB5A3, 4, 4, {{0, 0xFC}, {1, 0x00}, {2, 0x3A}, {3, 0x5C}, {4, 0x7F}, {5, 0x00}},
		 {{0, 0, 0xFFFF0000}, {1, 0, 0x6DAA55CC}, {2, 0, 0xFFFF0000}, {3, 0, 0x00000000}}},
		// RGBA8: texel k of the block has A, R at bytes 2k, 2k + 1 and G, B at 32 + 2k, 33 + 2k.
		{"RGBA8", GX_TF_RGBA8, 8, 4, {{18, 0x11}, {19, 0x22}, {50, 0x33}, {51, 0x44}, {64, 0xAA}, {65, 0xBB}, {96, 0xCC}, {97, 0xDD}},
		 {{1, 2, 0x11223344}, {4, 0, 0xAABBCCDD}, {0, 0, 0}}},
		// A 5x3 I8 texture fills one padded 8x4 block; its texels sit where the full block has them.
		{"I8 partial", GX_TF_I8, 5, 3, {{8 * 2 + 4, 0x77}}, {{4, 2, 0x77777777}}},
	};
	for (const Case& rxCase : axCases)
		Check(rxCase, Decode(rxCase));
}

// CMPR: 8x8 blocks of four 4x4 sub-blocks (top left, top right, bottom left, bottom right), each two
// RGB565 colours and a byte of 2-bit indices per row, leftmost texel in the top bits.
TEST(GXTexDecodeTest, CompressedBlocks)
{
	const Case xCase = {"CMPR", GX_TF_CMPR, 8, 8,
						{// top left: red > blue, row 0 indices 0, 1, 2, 3
						 {0, 0xF8}, {1, 0x00}, {2, 0x00}, {3, 0x1F}, {4, 0x1B},
						 // top right: blue <= red, row 1 indices 2, 3, 0, 1
						 {8, 0x00}, {9, 0x1F}, {10, 0xF8}, {11, 0x00}, {13, 0xB1},
						 // bottom left: colour 1 everywhere in row 3
						 {16, 0xFF}, {17, 0xFF}, {18, 0x00}, {19, 0x00}, {23, 0x55}},
						{{0, 0, 0xFFFF0000}, {1, 0, 0xFF0000FF},
						 // 5/8 and 3/8 blends: (5 * 255) >> 3 = 159, (3 * 255) >> 3 = 95
						 {2, 0, 0xFF9F005F}, {3, 0, 0xFF5F009F},
						 // the mean, then the mean with alpha 0
						 {4, 1, 0xFF7F007F}, {5, 1, 0x007F007F}, {6, 1, 0xFF0000FF}, {7, 1, 0xFFFF0000},
						 {0, 7, 0xFF000000}, {3, 7, 0xFF000000}, {0, 4, 0xFFFFFFFF}}};
	Check(xCase, Decode(xCase));
}

// Colour-indexed formats read their palette; indices wrap at the palette's size.
TEST(GXTexDecodeTest, IndexedFormatsReadThePalette)
{
	std::vector<u32> auPalette(256);
	for (u32 i = 0; i < 256; ++i)
		auPalette[i] = 0xFF000000u | i * 0x010101u;
	const Case axCases[] = {
		{"C4", GX_TF_C4, 8, 8, {{0, 0x3E}}, {{0, 0, 0xFF030303}, {1, 0, 0xFF0E0E0E}}},
		{"C8", GX_TF_C8, 8, 4, {{10, 0xC8}}, {{2, 1, 0xFFC8C8C8}}},
		// 14-bit index 0x0105 wraps at 256 entries to 5.
		{"C14X2", GX_TF_C14X2, 4, 4, {{0, 0xC1}, {1, 0x05}, {2, 0x00}, {3, 0x80}}, {{0, 0, 0xFF050505}, {1, 0, 0xFF808080}}},
	};
	for (const Case& rxCase : axCases)
		Check(rxCase, Decode(rxCase, auPalette.data(), 256));
}

// Every texel of whole textures, from random bytes, against the texel's bits found where its block
// keeps them (block (x / w, y / h) of the rows of blocks, texel row y % h of the block) and decoded
// alone: many blocks across and down, a partial block on the right and at the bottom (their padding
// is decoded as well), and rows wider than a thousand texels.
TEST(GXTexDecodeTest, WholeTexturesDecodeEachTexelFromItsBlock)
{
	struct Layout
	{
		u32 m_uFormat, m_uW, m_uH, m_uBlockBytes, m_uTexelBytes;
	};
	const Layout axLayouts[] = {{GX_TF_I8, 8, 4, 32, 1},	 {GX_TF_IA4, 8, 4, 32, 1},	   {GX_TF_C8, 8, 4, 32, 1},
								{GX_TF_IA8, 4, 4, 32, 2},	 {GX_TF_RGB565, 4, 4, 32, 2},  {GX_TF_RGB5A3, 4, 4, 32, 2},
								{GX_TF_C14X2, 4, 4, 32, 2}, {GX_TF_RGBA8, 4, 4, 64, 2}};
	const std::pair<u32, u32> axSizes[] = {{1, 1}, {13, 7}, {64, 64}, {1100, 5}};
	std::vector<u32> auPalette(1024);
	std::mt19937 xRandom(57);
	for (u32& ru : auPalette)
		ru = xRandom();
	for (const Layout& rxL : axLayouts)
		for (const auto& [uWidth, uHeight] : axSizes)
		{
			std::vector<u8> aucBytes(Host_GXTexLevelBytes(rxL.m_uFormat, uWidth, uHeight));
			for (u8& ruc : aucBytes)
				ruc = u8(xRandom());
			const u32 uAcross = (uWidth + rxL.m_uW - 1) / rxL.m_uW, uStride = uAcross * rxL.m_uW + 3;
			const u32 uRows = (uHeight + rxL.m_uH - 1) / rxL.m_uH * rxL.m_uH;
			std::vector<u32> auOut(uStride * uRows, 0xDEADBEEF);
			Host_GXDecodeTexLevel(rxL.m_uFormat, aucBytes.data(), uWidth, uHeight, uStride, auPalette.data(), 1024, auOut.data());
			const Host_GXTexelsFn pfnTexel = Host_GXTexelDecoder(rxL.m_uFormat);
			ASSERT_NE(pfnTexel, nullptr);
			u32 uWrong = 0;
			for (u32 y = 0; y < uRows; ++y)
				for (u32 x = 0; x < uStride; ++x)
				{
					u32 uExpected = 0xDEADBEEF; // the stride's texels past the blocks stay as they were
					if (x < uAcross * rxL.m_uW)
					{
						const u8* puc = aucBytes.data() + ((y / rxL.m_uH) * uAcross + x / rxL.m_uW) * rxL.m_uBlockBytes +
										((y % rxL.m_uH) * rxL.m_uW + x % rxL.m_uW) * rxL.m_uTexelBytes;
						u32 uBits = rxL.m_uTexelBytes == 1 ? puc[0] : (u32(puc[0]) << 8) | puc[1];
						if (rxL.m_uBlockBytes == 64) // RGBA8: alpha and red, then green and blue 32 bytes on
							uBits = (uBits << 16) | (u32(puc[32]) << 8) | puc[33];
						pfnTexel(&uBits, 1, auPalette.data(), 1024, &uExpected);
					}
					uWrong += auOut[y * uStride + x] != uExpected;
				}
			EXPECT_EQ(uWrong, 0u) << "format " << rxL.m_uFormat << ", " << uWidth << " x " << uHeight;
		}
}

TEST(GXTexDecodeTest, PaletteEntries)
{
	EXPECT_EQ(Host_GXDecodeTlutEntry(GX_TL_IA8, 0x40C0), 0x40C0C0C0u); // alpha in the high byte
	EXPECT_EQ(Host_GXDecodeTlutEntry(GX_TL_RGB565, 0x8410), 0xFF848284u);
	EXPECT_EQ(Host_GXDecodeTlutEntry(GX_TL_RGB5A3, 0x3A5C), 0x6DAA55CCu);
	EXPECT_EQ(Host_GXDecodeTlutEntry(GX_TL_RGB5A3, 0x83E0), 0xFF00FF00u);
}

TEST(GXTexDecodeTest, LevelSizesArePaddedToWholeBlocks)
{
	EXPECT_EQ(Host_GXTexLevelBytes(GX_TF_I4, 9, 1), 64u);
	EXPECT_EQ(Host_GXTexLevelBytes(GX_TF_RGBA8, 4, 5), 128u);
	EXPECT_EQ(Host_GXTexLevelBytes(GX_TF_CMPR, 640, 480), 640u * 480 / 2);
	EXPECT_EQ(Host_GXTexLevelBytes(GX_TF_C8, 640, 480), 640u * 480);
	EXPECT_EQ(Host_GXTexLevelBytes(GX_TF_Z24X8, 4, 4), 0u); // not a sampling format
}
} // namespace
