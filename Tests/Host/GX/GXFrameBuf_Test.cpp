// The display copy: the YUV 4:2:2 bytes of known colours and their conversion back, the copy kept
// within the destination's size, vertical scaling and filtering, gamma, and the clear (also where
// the copy clears the rows it leaves behind as it goes).
#include <cmath>
#include <vector>

#include "Host/GX/Host_GXEfb.h"
#include "Host/VI/Host_Xfb.h"
#include "Tests/Host/GX/GXTestScene.h"

namespace
{
class GXFrameBufTest : public GXTestScene
{
protected:
	static constexpr u8 CANARY = 0xA5;

	// A buffer larger than the copy should write, filled with a canary.
	std::vector<u8> Buffer(size_t uBytes) { return std::vector<u8>(uBytes + 64, CANARY); }

	static bool Untouched(const std::vector<u8>& raucBuffer, size_t uFrom)
	{
		for (size_t i = uFrom; i < raucBuffer.size(); ++i)
			if (raucBuffer[i] != CANARY)
				return false;
		return true;
	}
};

struct RGB
{
	s32 r, g, b;
};

s32 Y(RGB c) { return ((66 * c.r + 129 * c.g + 25 * c.b + 128) >> 8) + 16; }
s32 U(RGB c) { return ((-38 * c.r - 74 * c.g + 112 * c.b + 128) >> 8) + 128; }
s32 V(RGB c) { return ((112 * c.r - 94 * c.g - 18 * c.b + 128) >> 8) + 128; }
s32 Clamp(s32 i) { return i < 0 ? 0 : (i > 255 ? 255 : i); }

// Four bars of 160 columns; pixel pairs never straddle two bars except where chosen: the pair at
// columns 159/160 mixes the first two bars' chroma.
TEST_F(GXFrameBufTest, DisplayCopyWritesYUV422AndConvertsBack)
{
	const RGB axBars[4] = {{255, 0, 0}, {0, 255, 0}, {20, 40, 250}, {200, 200, 200}};
	for (int i = 0; i < 4; ++i)
		Rect(160.0f * i, 0, 160.0f * (i + 1), 480, 0, (u32(axBars[i].r) << 24) | (u32(axBars[i].g) << 16) | (u32(axBars[i].b) << 8) | 255);
	std::vector<u8> aucXfb = Buffer(640 * 480 * 2);
	GXCopyDisp(aucXfb.data(), GX_FALSE);
	EXPECT_TRUE(Untouched(aucXfb, 640 * 480 * 2));
	for (int y : {0, 237, 479})
	{
		const u8* pucLine = &aucXfb[static_cast<size_t>(y) * 640 * 2];
		for (int i = 0; i < 4; ++i)
		{
			const u8* puc = pucLine + (160 * i + 40) * 2;
			const RGB c = axBars[i];
			EXPECT_EQ(puc[0], Y(c)) << "bar " << i;
			EXPECT_EQ(puc[1], U(c)) << "bar " << i;
			EXPECT_EQ(puc[2], Y(c)) << "bar " << i;
			EXPECT_EQ(puc[3], V(c)) << "bar " << i;
		}
	}
	std::vector<u8> aucRGB(640 * 480 * 3);
	Host_XfbToRGB(aucXfb.data(), 640, 480, aucRGB.data());
	for (int i = 0; i < 4; ++i)
	{
		const RGB c = axBars[i];
		const s32 iC = Y(c) - 16, iD = U(c) - 128, iE = V(c) - 128;
		const u8* puc = &aucRGB[(200 * 640 + 160 * i + 80) * 3];
		EXPECT_EQ(puc[0], Clamp((298 * iC + 409 * iE + 128) >> 8)) << "bar " << i;
		EXPECT_EQ(puc[1], Clamp((298 * iC - 100 * iD - 208 * iE + 128) >> 8)) << "bar " << i;
		EXPECT_EQ(puc[2], Clamp((298 * iC + 516 * iD + 128) >> 8)) << "bar " << i;
		EXPECT_NEAR(puc[0], c.r, 3);
		EXPECT_NEAR(puc[1], c.g, 3);
		EXPECT_NEAR(puc[2], c.b, 3);
	}
}

// The destination's width and height bound the copy: odd widths end on half a pair.
TEST_F(GXFrameBufTest, CopyStaysWithinTheDestination)
{
	Rect(0, 0, 640, 480, 0, 0x808080FFu);
	for (u16 usWidth : {100, 101, 640})
	{
		GXSetDispCopySrc(0, 0, 640, 480);
		GXSetDispCopyDst(usWidth, 50);
		EXPECT_EQ(GXSetDispCopyYScale(1.0f), 480u);
		std::vector<u8> aucXfb = Buffer(size_t(usWidth) * 50 * 2);
		GXCopyDisp(aucXfb.data(), GX_FALSE);
		EXPECT_TRUE(Untouched(aucXfb, size_t(usWidth) * 50 * 2)) << usWidth;
		EXPECT_EQ(aucXfb[size_t(usWidth) * 50 * 2 - 2], Y({128, 128, 128})) << usWidth;
	}
}

// Scale 2: display line i shows source line i / 2, 2h - 1 lines in all.
TEST_F(GXFrameBufTest, VerticalScaleRepeatsSourceLines)
{
	for (int y = 0; y < 8; ++y)
		Rect(0, static_cast<f32>(y), 4, static_cast<f32>(y + 1), 0, (u32(y * 30) << 24) | 0xFF);
	GXSetDispCopySrc(0, 0, 4, 8);
	GXSetDispCopyDst(4, 64);
	EXPECT_EQ(GXSetDispCopyYScale(2.0f), 15u);
	EXPECT_EQ(GXGetNumXfbLines(8, 2.0f), 15);
	EXPECT_FLOAT_EQ(GXGetYScaleFactor(480, 480), 1.0f);
	std::vector<u8> aucXfb = Buffer(4 * 15 * 2);
	GXCopyDisp(aucXfb.data(), GX_FALSE);
	EXPECT_TRUE(Untouched(aucXfb, 4 * 15 * 2));
	for (int i = 0; i < 15; ++i)
		EXPECT_EQ(aucXfb[static_cast<size_t>(i) * 8], Y({(i / 2) * 30, 0, 0})) << i;
}

// Weights (c0 + c1, c2 + c3 + c4, c5 + c6) on the lines above, at and below, clamped at the source
// rectangle's edges; then gamma 2.2 maps each channel c to round(255 (c / 255)^(1 / 2.2)).
TEST_F(GXFrameBufTest, VerticalFilterAndGamma)
{
	Rect(0, 0, 2, 1, 0, 0x000000FFu);
	Rect(0, 1, 2, 2, 0, 0xC8C8C8FFu);
	Rect(0, 2, 2, 3, 0, 0x404040FFu);
	const u8 aucFilter[7] = {4, 12, 10, 12, 10, 8, 8};
	GXSetCopyFilter(GX_FALSE, nullptr, GX_TRUE, aucFilter);
	GXSetDispCopySrc(0, 0, 2, 3);
	GXSetDispCopyDst(2, 3);
	GXSetDispCopyYScale(1.0f);
	std::vector<u8> aucXfb = Buffer(2 * 3 * 2);
	GXCopyDisp(aucXfb.data(), GX_FALSE);
	const s32 aiLine[3] = {0, 200, 64};
	for (int y = 0; y < 3; ++y)
	{
		const s32 iUp = aiLine[std::max(y - 1, 0)], iDown = aiLine[std::min(y + 1, 2)];
		const s32 v = std::min(255, (16 * iUp + 32 * aiLine[y] + 16 * iDown + 32) >> 6);
		EXPECT_EQ(aucXfb[static_cast<size_t>(y) * 4], Y({v, v, v})) << y;
	}
	GXSetCopyFilter(GX_FALSE, nullptr, GX_FALSE, nullptr);
	GXSetDispCopyGamma(GX_GM_2_2);
	GXCopyDisp(aucXfb.data(), GX_FALSE);
	const s32 g = static_cast<s32>(std::floor(255.0 * std::pow(64 / 255.0, 1 / 2.2) + 0.5));
	EXPECT_EQ(aucXfb[2 * 4], Y({g, g, g}));
}

TEST_F(GXFrameBufTest, CopyClearFillsTheSourceRectangle)
{
	Rect(0, 0, 640, 480, 0.5f, 0x102030FFu);
	GXSetCopyClear(GXColor{1, 2, 3, 4}, 0x123456);
	GXSetDispCopySrc(10, 20, 30, 40);
	GXSetDispCopyDst(30, 40);
	std::vector<u8> aucXfb = Buffer(30 * 40 * 2);
	GXCopyDisp(aucXfb.data(), GX_TRUE);
	EXPECT_EQ(aucXfb[0], Y({0x10, 0x20, 0x30}));
	EXPECT_EQ(Count(0xFF010203u), 30 * 40);
	EXPECT_EQ(Count(0xFF010203u, 10, 20, 40, 60), 30 * 40);
	EXPECT_EQ(PeekZ(10, 20), 0x123456u);
	EXPECT_EQ(PeekZ(9, 20), static_cast<u32>(0.5 * 0xFFFFFF + 0.5));
}

// A copy with clear writes the lines the copy alone writes: it clears each row only once no later
// line reads it (the filter's rows above and below, lines repeated by the scale, a destination that
// takes fewer lines than the rectangle has rows); then the whole rectangle is cleared, colour and
// depth, and nothing beside it.
TEST_F(GXFrameBufTest, CopyWithClearWritesTheLinesOfTheCopyAlone)
{
	const u8 aucFilter[7] = {4, 12, 10, 12, 10, 8, 8};
	const struct
	{
		bool m_bFilter;
		f32 m_fScale;
		u16 m_usDstHeight;
	} axCases[] = {{false, 1.0f, 40}, {true, 1.0f, 40}, {true, 1.5f, 60}, {true, 2.0f, 80}, {true, 1.0f, 25}, {false, 2.0f, 30}};
	GXSetCopyClear(GXColor{1, 2, 3, 4}, 0x123456);
	for (const auto& rxCase : axCases)
	{
		for (s32 y = 0; y < 60; ++y)
			for (s32 x = 0; x < 48; ++x)
				g_xHostGXEfb.m_aauColour[y][x] = 0xFF000000u | u32(y * 4) << 16 | u32(x * 5) << 8 | u32((x + y) * 3),
				g_xHostGXEfb.m_aauZ[y][x] = u32(y * 1000 + x);
		GXSetCopyFilter(GX_FALSE, nullptr, rxCase.m_bFilter, aucFilter);
		GXSetDispCopySrc(4, 6, 36, 40);
		GXSetDispCopyDst(36, rxCase.m_usDstHeight);
		const u32 uLines = std::min<u32>(GXSetDispCopyYScale(rxCase.m_fScale), rxCase.m_usDstHeight);
		std::vector<u8> aucAlone = Buffer(36 * 2 * uLines), aucClearing = Buffer(36 * 2 * uLines);
		GXCopyDisp(aucAlone.data(), GX_FALSE);
		GXCopyDisp(aucClearing.data(), GX_TRUE);
		EXPECT_EQ(aucClearing, aucAlone) << "filter " << rxCase.m_bFilter << ", scale " << rxCase.m_fScale << ", " << uLines << " lines";
		EXPECT_EQ(Count(0xFF010203u, 4, 6, 40, 46), 36 * 40);
		EXPECT_EQ(Count(0xFF010203u), 36 * 40);
		EXPECT_EQ(PeekZ(4, 6), 0x123456u);
		EXPECT_EQ(PeekZ(39, 45), 0x123456u);
		EXPECT_EQ(PeekZ(40, 45), u32(45 * 1000 + 40));
		EXPECT_EQ(PeekZ(39, 46), u32(46 * 1000 + 39));
	}
}
} // namespace
