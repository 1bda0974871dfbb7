// The RGB5A3 tiling of the texture-palette writer, read back through the graphics layer's own texel
// decoder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Host/GX/GXEnum.h"
#include "Host/GX/Host_GXTexDecode.h"
#include "Tools/Lib/Tool_TPLWriter.h"

namespace
{
u32 Channel(u32 uARGB, u32 uShift) { return (uARGB >> uShift) & 255; }

// A 6 x 5 image (its right and bottom tiles part empty) whose every pixel differs from its
// neighbours by 40 or more in red or green, left half opaque and right half translucent: a texel in
// the wrong place of its tile, or a tile out of order, decodes far from its pixel.
TEST(Tool_TPLWriter, RGB5A3TilesDecodeBackToTheirPixels)
{
	const u32 W = 6, H = 5;
	std::vector<u32> auARGB;
	for (u32 y = 0; y < H; ++y)
		for (u32 x = 0; x < W; ++x)
			auARGB.push_back((x < 3 ? 255u : 96u + 20 * y) << 24 | (40 * x) << 16 | (50 * y) << 8 | 200);
	const std::vector<u8> aucTexels = Tool_TileRGB5A3(auARGB, W, H);
	ASSERT_EQ(aucTexels.size(), Host_GXTexLevelBytes(GX_TF_RGB5A3, W, H)) << "two tiles across, two down";

	std::vector<u32> auDecoded(8 * 8);
	Host_GXDecodeTexLevel(GX_TF_RGB5A3, aucTexels.data(), W, H, 8, nullptr, 0, auDecoded.data());
	for (u32 y = 0; y < H; ++y)
		for (u32 x = 0; x < W; ++x)
		{
			const u32 uWant = auARGB[y * W + x], uGot = auDecoded[y * 8 + x];
			const bool bOpaque = x < 3;
			EXPECT_EQ(Channel(uGot, 24) == 255, bOpaque) << x << "," << y;
			// Opaque keeps five bits of each colour, translucent four of each and three of alpha.
			const int iColourError = bOpaque ? 7 : 15;
			for (u32 uShift : {0u, 8u, 16u})
				EXPECT_LE(std::abs(int(Channel(uGot, uShift)) - int(Channel(uWant, uShift))), iColourError)
					<< x << "," << y << " channel " << uShift;
			if (!bOpaque)
			{
				EXPECT_LE(std::abs(int(Channel(uGot, 24)) - int(Channel(uWant, 24))), 31) << x << "," << y;
			}
		}
}
} // namespace

namespace
{
u32 Grey(u32 uValue, u32 uAlpha = 255) { return uAlpha << 24 | uValue * 0x010101u; }

struct PinnedCase
{
	const char* m_szName;
	u32 m_uFormat, m_uWidth, m_uHeight;
	std::vector<std::pair<u32, u32>> m_axTexels; // index in the image, value; all others 0
	u32 m_uSize;
	std::vector<std::pair<u32, u8>> m_axBytes; // offset, value; all others zero
};

// Each format's bytes worked out by hand from its definition: block sizes and order, where a texel
// sits in its block, how its channels are packed and cut to their top bits.
TEST(Tool_TPLWriter, EveryFormatsTilesMatchBytesCheckedByHand)
{
	const PinnedCase axCases[] = {
		// 8x8 blocks of nibbles, the left texel high; (8, 0) starts the second block.
		{"I4", TOOL_TPL_I4, 9, 2, {{0, Grey(0xFF)}, {1, Grey(0x80)}, {8, Grey(0x30)}, {9, Grey(0x4F)}}, 64,
		 {{0, 0xF8}, {4, 0x40}, {32, 0x30}}},
		// 8x4 blocks; row 4 starts the block below.
		{"I8", TOOL_TPL_I8, 3, 5, {{2, Grey(0x9C)}, {13, Grey(0x21)}}, 64, {{2, 0x9C}, {33, 0x21}}},
		// alpha in the high nibble
		{"IA4", TOOL_TPL_IA4, 2, 1, {{0, Grey(0x50, 0xA0)}, {1, Grey(0xFF)}}, 32, {{0, 0xA5}, {1, 0xFF}}},
		// 4x4 blocks of alpha, intensity pairs
		{"IA8", TOOL_TPL_IA8, 5, 1, {{0, Grey(0x34, 0x12)}, {4, Grey(0x77)}}, 64,
		 {{0, 0x12}, {1, 0x34}, {32, 0xFF}, {33, 0x77}}},
		// (0x12, 0x34, 0x56): 2 << 11 | 13 << 5 | 10
		{"RGB565", TOOL_TPL_RGB565, 1, 2, {{0, 0xFFFF0000}, {1, 0xFF123456}}, 32,
		 {{0, 0xF8}, {1, 0x00}, {8, 0x11}, {9, 0xAA}}},
		// opaque: 1 | 1 << 10 | 2 << 5 | 31; translucent: alpha 3, then 4 bits a colour
		{"RGB5A3", TOOL_TPL_RGB5A3, 2, 1, {{0, 0xFF0810F8}, {1, 0x60A050F0}}, 32,
		 {{0, 0x84}, {1, 0x5F}, {2, 0x3A}, {3, 0x5F}}},
		// A and R pairs in the first 32 bytes, G and B in the next
		{"RGBA8", TOOL_TPL_RGBA8, 2, 1, {{0, 0x11223344}, {1, 0x80FF0001}}, 64,
		 {{0, 0x11}, {1, 0x22}, {32, 0x33}, {33, 0x44}, {2, 0x80}, {3, 0xFF}, {34, 0x00}, {35, 0x01}}},
		{"C4", TOOL_TPL_C4, 2, 1, {{0, 3}, {1, 14}}, 32, {{0, 0x3E}}},
		{"C8", TOOL_TPL_C8, 9, 1, {{0, 200}, {8, 7}}, 64, {{0, 0xC8}, {32, 0x07}}},
		// 14 bits of index; the top two are zero
		{"C14X2", TOOL_TPL_C14X2, 2, 1, {{0, 0x0105}, {1, 0xFFFF}}, 32, {{0, 0x01}, {1, 0x05}, {2, 0x3F}, {3, 0xFF}}},
		// red in the left half, blue in the right: colours F800 > 001F (four colours), each row's
		// indices 0 0 1 1; the quarters holding no pixel stay zero
		{"CMPR", TOOL_TPL_CMPR, 4, 4,
		 {{0, 0xFFFF0000}, {1, 0xFFFF0000}, {2, 0xFF0000FF}, {3, 0xFF0000FF}, {4, 0xFFFF0000}, {5, 0xFFFF0000},
		  {6, 0xFF0000FF}, {7, 0xFF0000FF}, {8, 0xFFFF0000}, {9, 0xFFFF0000}, {10, 0xFF0000FF}, {11, 0xFF0000FF},
		  {12, 0xFFFF0000}, {13, 0xFFFF0000}, {14, 0xFF0000FF}, {15, 0xFF0000FF}},
		 32, {{0, 0xF8}, {1, 0x00}, {2, 0x00}, {3, 0x1F}, {4, 0x05}, {5, 0x05}, {6, 0x05}, {7, 0x05}}},
		// a transparent pixel: black 0000 before green 07E0 (three colours and transparent), indices
		// 1 3 1 1
		{"CMPR transparent", TOOL_TPL_CMPR, 4, 1, {{0, 0xFF00FF00}, {1, 0x00000000}, {2, 0xFF00FF00}, {3, 0xFF00FF00}},
		 32, {{2, 0x07}, {3, 0xE0}, {4, 0x75}}},
	};
	for (const PinnedCase& rxCase : axCases)
	{
		std::vector<u32> auTexels(rxCase.m_uWidth * rxCase.m_uHeight, 0);
		for (const auto& [uIndex, uValue] : rxCase.m_axTexels)
			auTexels[uIndex] = uValue;
		std::vector<u8> aucWant(rxCase.m_uSize, 0);
		for (const auto& [uOffset, ucValue] : rxCase.m_axBytes)
			aucWant[uOffset] = ucValue;
		EXPECT_EQ(Tool_TileTexels(rxCase.m_uFormat, auTexels, rxCase.m_uWidth, rxCase.m_uHeight), aucWant)
			<< rxCase.m_szName;
	}
}

TEST(Tool_TPLWriter, PaletteEntriesInTheirThreeFormats)
{
	EXPECT_EQ(Tool_EncodePalette(TOOL_TPL_PALETTE_IA8, {0x80FFFFFF, Grey(0x40, 0x10)}), (std::vector<u16>{0x80FF, 0x1040}));
	EXPECT_EQ(Tool_EncodePalette(TOOL_TPL_PALETTE_RGB565, {0xFF123456}), std::vector<u16>{0x11AA});
	EXPECT_EQ(Tool_EncodePalette(TOOL_TPL_PALETTE_RGB5A3, {0xFF0810F8, 0x60A050F0}), (std::vector<u16>{0x845F, 0x3A5F}));
}

// Every format read back through the graphics layer's own decoder, on an image of several blocks each
// way with partial edge blocks: each texel within what its format keeps.
TEST(Tool_TPLWriter, EveryFormatDecodesBackWithinItsPrecision)
{
	const u32 W = 13, H = 9;
	struct Case
	{
		u32 m_uFormat;
		int m_iColourError, m_iAlphaError; // -1: no alpha is stored
		bool m_bGrey;
	};
	const Case axCases[] = {
		{TOOL_TPL_I4, 15, -1, true},  {TOOL_TPL_I8, 0, -1, true},		{TOOL_TPL_IA4, 15, 15, true},
		{TOOL_TPL_IA8, 0, 0, true},	  {TOOL_TPL_RGB565, 7, -1, false}, {TOOL_TPL_RGB5A3, 15, 31, false},
		{TOOL_TPL_RGBA8, 0, 0, false}, {TOOL_TPL_CMPR, 0, -1, false},
	};
	for (const Case& rxCase : axCases)
	{
		std::vector<u32> auARGB(W * H);
		for (u32 y = 0; y < H; ++y)
			for (u32 x = 0; x < W; ++x)
			{
				const u32 a = rxCase.m_iAlphaError < 0 ? 255 : 40 + 17 * ((x + 2 * y) % 12);
				// CMPR holds two 565 colours a quarter exactly: vertical stripes of two colours that 565 keeps.
				const u32 uCMPR = x % 2 ? 0xFF0820FF : 0xFF8441A5;
				auARGB[y * W + x] = rxCase.m_uFormat == TOOL_TPL_CMPR ? uCMPR
									: rxCase.m_bGrey			 ? Grey((x * 19 + y * 23) % 256, a)
																: a << 24 | (x * 19) << 16 | (y * 27) << 8 | ((x * y * 7) % 256);
			}
		const std::vector<u8> aucTexels = Tool_TileTexels(rxCase.m_uFormat, auARGB, W, H);
		ASSERT_EQ(aucTexels.size(), Host_GXTexLevelBytes(rxCase.m_uFormat, W, H)) << rxCase.m_uFormat;
		std::vector<u32> auDecoded(16 * 16);
		Host_GXDecodeTexLevel(rxCase.m_uFormat, aucTexels.data(), W, H, 16, nullptr, 0, auDecoded.data());
		for (u32 y = 0; y < H; ++y)
			for (u32 x = 0; x < W; ++x)
			{
				const u32 uWant = auARGB[y * W + x], uGot = auDecoded[y * 16 + x];
				for (u32 uShift : {0u, 8u, 16u})
					EXPECT_LE(std::abs(int(Channel(uGot, uShift)) - int(Channel(uWant, uShift))), rxCase.m_iColourError)
						<< "format " << rxCase.m_uFormat << " at " << x << "," << y << " channel " << uShift;
				if (rxCase.m_iAlphaError >= 0)
				{
					EXPECT_LE(std::abs(int(Channel(uGot, 24)) - int(Channel(uWant, 24))), rxCase.m_iAlphaError)
						<< "format " << rxCase.m_uFormat << " at " << x << "," << y;
				}
			}
	}
}

// The colour-index formats store the indices themselves; read through a palette they give its entries.
TEST(Tool_TPLWriter, IndexedFormatsDecodeThroughTheirPalette)
{
	std::vector<u32> auPalette(1024);
	for (u32 i = 0; i < 1024; ++i)
		auPalette[i] = 0xFF000000u | i * 0x0301u;
	for (u32 uFormat : {u32(TOOL_TPL_C4), u32(TOOL_TPL_C8), u32(TOOL_TPL_C14X2)})
	{
		const u32 uEntries = uFormat == TOOL_TPL_C4 ? 16 : uFormat == TOOL_TPL_C8 ? 256 : 1024;
		std::vector<u32> auIndices(11 * 7);
		for (u32 i = 0; i < auIndices.size(); ++i)
			auIndices[i] = (i * 37) % uEntries;
		const std::vector<u8> aucTexels = Tool_TileTexels(uFormat, auIndices, 11, 7);
		std::vector<u32> auDecoded(16 * 8, 0);
		Host_GXDecodeTexLevel(uFormat, aucTexels.data(), 11, 7, 16, auPalette.data(), uEntries, auDecoded.data());
		for (u32 y = 0; y < 7; ++y)
			for (u32 x = 0; x < 11; ++x)
				EXPECT_EQ(auDecoded[y * 16 + x], auPalette[auIndices[y * 11 + x]]) << uFormat << " at " << x << "," << y;
	}
}
} // namespace
