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
