// The pixel pipeline: every blend factor, subtract and logic operations, the alpha compare, depth
// compares and update, early against late depth, update masks, and the 16-bit format with dither.
#include "Host/GX/Host_GXColour.h"
#include "Host/GX/Host_GXEfb.h"
#include "Tests/Host/GX/GXTestScene.h"

namespace
{
class GXPixelTest : public GXTestScene
{
protected:
	// One pixel drawn over a known destination.
	void DrawOver(u32 uDstRGBA, u32 uSrcRGBA)
	{
		GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR);
		Rect(0, 0, 1, 1, 0.5f, uDstRGBA);
		GXSetBlendMode(m_eMode, m_eSrc, m_eDst, m_eOp);
		Rect(0, 0, 1, 1, 0.5f, uSrcRGBA);
	}
	GXBlendMode m_eMode = GX_BM_BLEND;
	GXBlendFactor m_eSrc = GX_BL_ONE, m_eDst = GX_BL_ZERO;
	GXLogicOp m_eOp = GX_LO_CLEAR;
};

u32 Ch(u32 uRGBA, int i) { return (uRGBA >> (24 - 8 * i)) & 255; } // 0 r, 1 g, 2 b, 3 a
u32 Six(u32 v) { return ((v >> 2) << 2) | (v >> 6); }				 // a channel as RGBA6 keeps it

// The expected value follows (s * sf + d * df + 127) / 255 per channel, saturated. RGBA6 keeps the
// destination's alpha, with the destination and the result in its 6-bit precision; RGB8 keeps no
// alpha (destination alpha 255) and has its own loop for each pair of factors.
TEST_F(GXPixelTest, EveryBlendFactor)
{
	for (GXPixelFmt eFmt : {GX_PF_RGBA6_Z24, GX_PF_RGB8_Z24})
	{
		SetUp();
		GXSetPixelFmt(eFmt, GX_ZC_LINEAR);
		GXSetDither(GX_FALSE);
		const bool b6 = eFmt == GX_PF_RGBA6_Z24;
		auto Keep = [b6](u32 v) { return b6 ? Six(v) : v; };
		const u32 uDst = 0x4080C0A0u, uSrc = 0xC0602060u;
		for (u32 sf = 0; sf < 8; ++sf)
			for (u32 df = 0; df < 8; ++df)
			{
				m_eSrc = static_cast<GXBlendFactor>(sf);
				m_eDst = static_cast<GXBlendFactor>(df);
				DrawOver(uDst, uSrc);
				u32 uExpected = b6 ? 0 : 0xFF000000u;
				for (int c = 0; c < (b6 ? 4 : 3); ++c)
				{
					const u32 s = Ch(uSrc, c), d = Keep(Ch(uDst, c)), sa = Ch(uSrc, 3), da = b6 ? Six(Ch(uDst, 3)) : 255;
					const u32 auSf[8] = {0, 255, d, 255 - d, sa, 255 - sa, da, 255 - da};
					const u32 auDf[8] = {0, 255, s, 255 - s, sa, 255 - sa, da, 255 - da};
					const u32 v = Keep(std::min(255u, (s * auSf[sf] + d * auDf[df] + 127) / 255));
					uExpected |= v << (c == 3 ? 24 : 16 - 8 * c);
				}
				EXPECT_EQ(Peek(0, 0), uExpected) << "format " << eFmt << " src factor " << sf << " dst factor " << df;
			}
	}
}

// The blend loops divide by 255 in shifts and adds: the quotient of every sum they can form.
TEST(GXPixelDivide, By255InShiftsMatchesTheDivisionForEverySumOfTwoProducts)
{
	u32 uWrong = 0;
	for (u32 x = 0; x <= HOST_GX_DIV255_MAX; ++x)
		uWrong += Host_GXDiv255(x) != x / 255;
	EXPECT_EQ(uWrong, 0u);
	EXPECT_EQ(Host_GXDiv255(2 * 255 * 255 + 127), 2u * 255u);
}

TEST_F(GXPixelTest, SubtractAndLogicOperations)
{
	m_eMode = GX_BM_SUBTRACT;
	DrawOver(0x80402000u, 0x30503010u);
	EXPECT_EQ(Peek(0, 0), 0xFF500000u); // dst - src, saturated at 0
	m_eMode = GX_BM_LOGIC;
	const struct
	{
		GXLogicOp m_eOp;
		u32 m_uRGB;
	} axCases[] = {{GX_LO_CLEAR, 0x000000}, {GX_LO_AND, 0x0C0A00}, {GX_LO_OR, 0x3CFAF0}, {GX_LO_XOR, 0x30F0F0},
				   {GX_LO_COPY, 0x3C5AF0}, {GX_LO_NOOP, 0x0CAA00}, {GX_LO_INV, 0xF355FF}, {GX_LO_SET, 0xFFFFFF}};
	for (const auto& rxCase : axCases)
	{
		m_eOp = rxCase.m_eOp;
		DrawOver(0x0CAA00FFu, 0x3C5AF0FFu);
		EXPECT_EQ(Peek(0, 0), 0xFF000000u | rxCase.m_uRGB) << "logic op " << rxCase.m_eOp;
	}
	m_eMode = GX_BM_BLEND; // a logic operation outside the logic mode does nothing
	m_eOp = GX_LO_SET;
	DrawOver(0x0CAA00FFu, 0x3C5AF0FFu);
	EXPECT_EQ(Peek(0, 0), 0xFF3C5AF0u);
}

TEST_F(GXPixelTest, AlphaCompareCombinesTwoTests)
{
	const struct
	{
		GXCompare m_eComp0;
		u8 m_ucRef0;
		GXAlphaOp m_eOp;
		GXCompare m_eComp1;
		u8 m_ucRef1;
		u8 m_ucAlpha;
		bool m_bPasses;
	} axCases[] = {
		{GX_GREATER, 10, GX_AOP_AND, GX_ALWAYS, 0, 11, true}, {GX_GREATER, 10, GX_AOP_AND, GX_ALWAYS, 0, 10, false},
		{GX_LESS, 100, GX_AOP_OR, GX_GREATER, 200, 150, false}, {GX_LESS, 100, GX_AOP_OR, GX_GREATER, 200, 201, true},
		{GX_GEQUAL, 50, GX_AOP_XOR, GX_LEQUAL, 60, 55, false},	{GX_GEQUAL, 50, GX_AOP_XOR, GX_LEQUAL, 60, 40, true},
		{GX_EQUAL, 7, GX_AOP_XNOR, GX_NEQUAL, 7, 7, false},		{GX_NEVER, 0, GX_AOP_XNOR, GX_NEVER, 0, 0, true},
		{GX_LEQUAL, 7, GX_AOP_AND, GX_NEQUAL, 3, 3, false},		{GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0, 0, true},
	};
	for (const auto& rxCase : axCases)
	{
		SetUp();
		GXSetAlphaCompare(rxCase.m_eComp0, rxCase.m_ucRef0, rxCase.m_eOp, rxCase.m_eComp1, rxCase.m_ucRef1);
		Rect(0, 0, 2, 2, 0, 0x11223300u | rxCase.m_ucAlpha);
		EXPECT_EQ(Peek(1, 1) == 0xFF112233u, rxCase.m_bPasses) << rxCase.m_eComp0 << " " << int(rxCase.m_ucRef0) << " op "
															   << rxCase.m_eOp << " alpha " << int(rxCase.m_ucAlpha);
	}
}

// A pixel at depth 0.5 meets a buffer holding 0.5 of another colour: each compare decides by the
// 24-bit values; with update off, or compare off, the depth stays.
TEST_F(GXPixelTest, DepthComparesAndUpdate)
{
	const u32 uHalf = static_cast<u32>(0.5 * 0xFFFFFF + 0.5), uQuarter = static_cast<u32>(0.25 * 0xFFFFFF + 0.5);
	const struct
	{
		GXCompare m_eFunc;
		f32 m_fZ;
		bool m_bDrawn;
	} axCases[] = {{GX_NEVER, 0.25f, false}, {GX_LESS, 0.5f, false},	  {GX_LESS, 0.25f, true},	{GX_EQUAL, 0.5f, true},
				   {GX_EQUAL, 0.25f, false}, {GX_LEQUAL, 0.5f, true},	  {GX_GREATER, 0.5f, false}, {GX_GREATER, 0.75f, true},
				   {GX_NEQUAL, 0.5f, false}, {GX_GEQUAL, 0.25f, false}, {GX_GEQUAL, 0.5f, true},	{GX_ALWAYS, 0.75f, true}};
	for (const auto& rxCase : axCases)
	{
		for (GXBool bUpdate : {GX_FALSE, GX_TRUE})
		{
			SetUp();
			Rect(0, 0, 4, 4, 0.5f, 0xFF0000FFu);
			GXSetZMode(GX_TRUE, rxCase.m_eFunc, bUpdate);
			Rect(0, 0, 4, 4, rxCase.m_fZ, 0x00FF00FFu);
			EXPECT_EQ(Peek(2, 2) == 0xFF00FF00u, rxCase.m_bDrawn) << "compare " << rxCase.m_eFunc << " z " << rxCase.m_fZ;
			const u32 uZ = static_cast<u32>(rxCase.m_fZ * 0xFFFFFF + 0.5);
			EXPECT_EQ(PeekZ(2, 2), rxCase.m_bDrawn && bUpdate ? uZ : uHalf) << "compare " << rxCase.m_eFunc;
		}
	}
	SetUp();
	GXSetZMode(GX_FALSE, GX_NEVER, GX_TRUE); // compare off: drawn, depth untouched
	Rect(0, 0, 4, 4, 0.25f, 0x00FF00FFu);
	EXPECT_EQ(Peek(2, 2), 0xFF00FF00u);
	EXPECT_EQ(PeekZ(2, 2), 0xFFFFFFu);
	EXPECT_NE(uQuarter, 0u);
}

// Depth before texturing is written even where the alpha compare then drops the pixel; after
// texturing it is not.
TEST_F(GXPixelTest, EarlyDepthWritesPixelsTheAlphaCompareDrops)
{
	for (GXBool bEarly : {GX_TRUE, GX_FALSE})
	{
		SetUp();
		GXSetZCompLoc(bEarly);
		GXSetAlphaCompare(GX_GREATER, 128, GX_AOP_AND, GX_ALWAYS, 0);
		Rect(0, 0, 4, 4, 0.25f, 0xFF000010u);
		EXPECT_EQ(Peek(1, 1), BLACK);
		EXPECT_EQ(PeekZ(1, 1), bEarly ? static_cast<u32>(0.25 * 0xFFFFFF + 0.5) : 0xFFFFFFu) << "early " << int(bEarly);
	}
}

TEST_F(GXPixelTest, ColourAndAlphaUpdateMasks)
{
	GXSetPixelFmt(GX_PF_RGBA6_Z24, GX_ZC_LINEAR);
	GXSetDither(GX_FALSE);
	Rect(0, 0, 2, 2, 0.5f, 0x40404040u);
	GXSetColorUpdate(GX_FALSE);
	Rect(0, 0, 2, 2, 0.25f, 0x808080C0u);
	EXPECT_EQ(Peek(0, 0), 0xC3414141u); // alpha written, colour kept (both in 6 bits)
	GXSetColorUpdate(GX_TRUE);
	GXSetAlphaUpdate(GX_FALSE);
	Rect(0, 0, 2, 2, 0.0f, 0x10101000u);
	EXPECT_EQ(Peek(0, 0), 0xC3101010u);
	EXPECT_EQ(PeekZ(0, 0), 0u); // depth is written whatever the masks
}

// RGB565 cuts each channel to 5, 6, 5 bits, with dither first adding the ordered-dither value
// (0..7 for 5 bits, 0..3 for 6) of the pixel; depth keeps 16 bits.
TEST_F(GXPixelTest, RGB565WithAndWithoutDither)
{
	GXSetPixelFmt(GX_PF_RGB565_Z16, GX_ZC_LINEAR);
	for (GXBool bDither : {GX_FALSE, GX_TRUE})
	{
		GXSetDither(bDither);
		Rect(0, 0, 4, 4, 0.3f, 0x7A7A7AFFu);
		for (int y = 0; y < 4; ++y)
			for (int x = 0; x < 4; ++x)
			{
				const u32 d = bDither ? Host_GXDitherValue(x, y) : 0;
				const u32 r5 = std::min(255u, 0x7Au + (d >> 1)) >> 3, g6 = std::min(255u, 0x7Au + (d >> 2)) >> 2;
				const u32 r = (r5 << 3) | (r5 >> 2), g = (g6 << 2) | (g6 >> 4);
				EXPECT_EQ(Peek(x, y), 0xFF000000u | (r << 16) | (g << 8) | r) << x << "," << y << " dither " << int(bDither);
			}
	}
	const u32 uZ16 = static_cast<u32>(0.3 * 0xFFFFFF + 0.5) >> 8;
	EXPECT_EQ(PeekZ(0, 0), (uZ16 << 8) | (uZ16 >> 8));
}
} // namespace

namespace
{
// A frame buffer without alpha reads destination alpha as 255 (RGB8 stores no alpha): the
// destination-alpha factors act as one and zero.
TEST_F(GXPixelTest, DestinationAlphaOfAFormatWithoutAlphaIsOne)
{
	for (GXPixelFmt eFmt : {GX_PF_RGB8_Z24, GX_PF_RGB565_Z16})
	{
		SetUp();
		GXSetPixelFmt(eFmt, GX_ZC_LINEAR);
		GXSetDither(GX_FALSE);
		m_eSrc = GX_BL_DSTALPHA;
		m_eDst = GX_BL_INVDSTALPHA;
		DrawOver(0x00000000u, 0x840000FFu); // colours that RGB565 keeps exactly
		EXPECT_EQ(Peek(0, 0), 0xFF840000u) << "format " << eFmt;
		m_eSrc = GX_BL_INVDSTALPHA;
		m_eDst = GX_BL_DSTALPHA;
		DrawOver(0x08820800u, 0x840000FFu);
		EXPECT_EQ(Peek(0, 0), 0xFF088208u) << "format " << eFmt;
	}
}
} // namespace

namespace
{
// Draws one after another in one scene, each after a change of one setting that the pixel program's
// choices are made from: none of them may keep the choices of the draw before. The alpha compare's
// second change keeps it failing some alphas and changes only which, under alphas that vary along
// the span (a span of one alpha is tested once, through the table).
TEST_F(GXPixelTest, EachSettingChangeBetweenDrawsIsSeen)
{
	const struct
	{
		const char* m_pszChange;
		void (*m_pfnChange)();
		u32 m_uRGBA;
		u32 m_uExpected;
		bool m_bAlphaRamp = false; // the right-hand vertices' alpha one more
	} axSteps[] = {
		{"start", [] { GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR); }, 0x102030FFu, 0xFF102030u},
		{"alpha compare > 10", [] { GXSetAlphaCompare(GX_GREATER, 10, GX_AOP_AND, GX_ALWAYS, 0); }, 0x40506032u, 0xFF405060u, true},
		{"alpha compare > 100", [] { GXSetAlphaCompare(GX_GREATER, 100, GX_AOP_AND, GX_ALWAYS, 0); }, 0x70809032u, 0xFF405060u, true},
		{"alpha compare off", [] { GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0); }, 0x70809032u, 0xFF708090u, true},
		{"depth less", [] { GXSetZMode(GX_TRUE, GX_LESS, GX_TRUE); }, 0x111111FFu, 0xFF708090u},
		{"depth off", [] { GXSetZMode(GX_FALSE, GX_LESS, GX_TRUE); }, 0x222222FFu, 0xFF222222u},
		{"blend by source alpha",
		 [] {
			 GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE);
			 GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
		 },
		 0xFFFFFF00u, 0xFF222222u},
		{"colour update off",
		 [] {
			 GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR);
			 GXSetColorUpdate(GX_FALSE);
		 },
		 0x333333FFu, 0xFF222222u},
		{"colour update on", [] { GXSetColorUpdate(GX_TRUE); }, 0x444444FFu, 0xFF444444u},
		{"format with alpha",
		 [] {
			 GXSetPixelFmt(GX_PF_RGBA6_Z24, GX_ZC_LINEAR);
			 GXSetDither(GX_FALSE);
		 },
		 0x808080C0u, 0xC3828282u},
		{"alpha update off", [] { GXSetAlphaUpdate(GX_FALSE); }, 0x404040FFu, 0xC3414141u},
	};
	for (const auto& rxStep : axSteps)
	{
		rxStep.m_pfnChange();
		const u32 uRight = rxStep.m_uRGBA + (rxStep.m_bAlphaRamp ? 1 : 0);
		GXBegin(GX_QUADS, GX_VTXFMT0, 4);
		Vertex(0, 0, 0.5f, rxStep.m_uRGBA);
		Vertex(8, 0, 0.5f, uRight);
		Vertex(8, 2, 0.5f, uRight);
		Vertex(0, 2, 0.5f, rxStep.m_uRGBA);
		GXEnd();
		EXPECT_EQ(Peek(0, 0), rxStep.m_uExpected) << rxStep.m_pszChange;
	}
}
} // namespace
