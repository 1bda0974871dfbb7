// Printing, checked by the pixels drawn: the unit font's glyphs are solid blocks at whole pixels, so
// each text's place shows exactly. Alignment in both forms, kerning, justification gaps, hyphens,
// clipping with the texture coordinates cut in proportion, shadows, upper case, measuring only, the
// printf forms and the inline scale code.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Font.h"
#include "Tests/Support/Test_Render.h"

namespace
{
typedef Kelvo_Font_System FS;
constexpr u32 kuWhite = 0xFFFFFFFF;

// The drawn frame's pixels (RGB) of a band of rows.
struct Band
{
	u32 m_uTop = 0;
	std::vector<u32> m_auRGB;

	u32 At(u32 x, u32 y) const { return m_auRGB[size_t(y - m_uTop) * 640 + x]; }
	// The smallest box [x0, x1) x [y0, y1) around every pixel whose red is above 128; all 0 when none.
	std::vector<u32> Box() const
	{
		u32 x0 = 640, y0 = 480, x1 = 0, y1 = 0;
		for (size_t i = 0; i < m_auRGB.size(); ++i)
			if ((m_auRGB[i] >> 16 & 0xFF) > 128)
			{
				const u32 x = u32(i % 640), y = m_uTop + u32(i / 640);
				x0 = std::min(x0, x), x1 = std::max(x1, x + 1), y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
			}
		return x1 ? std::vector<u32>{x0, y0, x1, y1} : std::vector<u32>{0, 0, 0, 0};
	}
	// The runs [x0, x1) of a row whose red is above 128.
	std::vector<std::pair<u32, u32>> Runs(u32 y) const
	{
		std::vector<std::pair<u32, u32>> axRuns;
		for (u32 x = 0; x < 640; ++x)
		{
			const bool bLit = (At(x, y) >> 16 & 0xFF) > 128;
			if (bLit && (axRuns.empty() || axRuns.back().second != x))
				axRuns.push_back({x, x + 1});
			else if (bLit)
				++axRuns.back().second;
		}
		return axRuns;
	}
};

class Kelvo_Font_System_PrintTest : public ::testing::Test
{
protected:
	Kelvo_Font_System_PrintTest()
	{
		m_xDisc.WriteWhitePixel();
		FS::Shutdown();
		FS::s_uCharacterFormat = 0;
		EXPECT_TRUE(Test_LoadFont(m_xDisc, Test_UnitFont(), "unit"));
		Kelvo_Texture_Management::LoadTextures();
	}
	~Kelvo_Font_System_PrintTest() override { FS::Shutdown(); }

	// Draws in a frame over black and gives rows y0 to y1 of the picture.
	template <typename F> static Band Draw(F&& rxDraw, u32 y0 = 0, u32 y1 = 240)
	{
		Band xBand;
		xBand.m_uTop = y0;
		Test_Render::Frame([&] {
			rxDraw();
			for (u32 y = y0; y < y1; ++y)
				for (u32 x = 0; x < 640; ++x)
				{
					u32 uARGB = 0;
					GXPeekARGB(u16(x), u16(y), &uARGB);
					xBand.m_auRGB.push_back(uARGB & 0xFFFFFF);
				}
		});
		return xBand;
	}

	Test_Disc m_xDisc;
	Test_Render m_xRender;
};
} // namespace

// "ab" is 10 x 10: at (100, 50), or in the rectangle (200, 100)-(300, 200).
TEST_F(Kelvo_Font_System_PrintTest, LinesAlignOnThePositionOrInTheRectangle)
{
	const Kelvo_Bounding_Rectangle xRect{200, 100, 300, 200};
	const struct
	{
		u32 m_uFormat;
		bool m_bInRect;
		f32 m_fX, m_fY;
		std::vector<u32> m_auBox;
	} axCases[] = {
		{0, false, 100, 50, {100, 50, 110, 60}},
		{KELVO_FONT_CENTRE_X, false, 100, 50, {95, 50, 105, 60}},
		{KELVO_FONT_RIGHT_ALIGN, false, 100, 50, {90, 50, 100, 60}},
		{KELVO_FONT_CENTRE_X | KELVO_FONT_RIGHT_ALIGN, false, 100, 50, {85, 50, 95, 60}},
		{KELVO_FONT_CENTRE_Y, false, 100, 50, {100, 45, 110, 55}},
		{KELVO_FONT_BASE_ALIGN, false, 100, 50, {100, 40, 110, 50}},
		{KELVO_FONT_NORMALISED_COORDS | 0x0002, false, 0.25f, 0.25f, {160, 120, 170, 130}},
		{0, true, 10, 20, {210, 120, 220, 130}},
		{KELVO_FONT_WRAP, true, 10, 20, {200, 120, 210, 130}},
		{KELVO_FONT_CENTRE_X, true, 0, 0, {245, 100, 255, 110}},
		{KELVO_FONT_RIGHT_ALIGN, true, 0, 0, {290, 100, 300, 110}},
		{KELVO_FONT_CENTRE_Y, true, 0, 0, {200, 145, 210, 155}},
		{KELVO_FONT_BASE_ALIGN, true, 0, 0, {200, 190, 210, 200}},
	};
	for (const auto& rxCase : axCases)
	{
		const Band xBand = Draw([&] {
			if (rxCase.m_bInRect)
				EXPECT_TRUE(FS::Print(xRect, rxCase.m_fX, rxCase.m_fY, 1.0f, 1.0f, kuWhite, rxCase.m_uFormat, u"ab"));
			else
				FS::Print(rxCase.m_fX, rxCase.m_fY, 1.0f, kuWhite, rxCase.m_uFormat, u"ab");
		});
		EXPECT_EQ(xBand.Box(), rxCase.m_auBox) << "format 0x" << std::hex << rxCase.m_uFormat << " in rect " << rxCase.m_bInRect;
	}
}

TEST_F(Kelvo_Font_System_PrintTest, KerningUpperCaseAndTheInlineScaleMoveThePen)
{
	const struct
	{
		const char16_t* m_wszText;
		u32 m_uFormat;
		std::vector<u32> m_auBox;
	} axCases[] = {
		{u"AV", 0, {100, 50, 109, 60}},
		{u"To", 0, {100, 50, 108, 60}},
		{u"i", 0, {100, 50, 102, 60}},
		{u"i", KELVO_FONT_UPPER_CASE, {100, 50, 105, 60}},
		// The code's characters print too: '?' for U+E000, '2', '?', then 'a', each 10 x 20.
		{u"\uE0002\uE000a", 0, {100, 50, 140, 70}},
		{u"ab", KELVO_FONT_MEASURE_ONLY, {0, 0, 0, 0}},
	};
	for (const auto& rxCase : axCases)
	{
		const Band xBand = Draw([&] { FS::Print(100.0f, 50.0f, 1.0f, kuWhite, rxCase.m_uFormat, rxCase.m_wszText); });
		EXPECT_EQ(xBand.Box(), rxCase.m_auBox) << "format 0x" << std::hex << rxCase.m_uFormat;
	}
}

// A rectangle 30 wide: "a b c " (21 wide, 3 words) spreads its 9 spare pixels over two gaps, 5
// (4.5 rounded away from zero) and the rest, 4; the last line and a line ended by a newline stay
// ragged.
TEST_F(Kelvo_Font_System_PrintTest, JustificationGapsAreWholePixelsAndTheLastTakesTheRest)
{
	const Kelvo_Bounding_Rectangle xRect{100, 100, 130, 300};
	const u32 uFormat = KELVO_FONT_WRAP | KELVO_FONT_JUSTIFY;
	typedef std::vector<std::pair<u32, u32>> Runs;
	Band xBand = Draw([&] { FS::Print(xRect, 0, 0, 1.0f, 1.0f, kuWhite, uFormat, u"a b c dd"); });
	EXPECT_EQ(xBand.Runs(105), (Runs{{100, 105}, {113, 118}, {125, 130}}));
	EXPECT_EQ(xBand.Runs(115), (Runs{{100, 110}}));
	xBand = Draw([&] { FS::Print(xRect, 0, 0, 1.0f, 1.0f, kuWhite, uFormat, u"a b\nc d"); });
	EXPECT_EQ(xBand.Runs(105), (Runs{{100, 105}, {108, 113}}));
	EXPECT_EQ(xBand.Runs(115), (Runs{{100, 105}, {108, 113}}));
	// Mid-word splits end their lines with a hyphen: "abc-", "def-", "gh".
	xBand = Draw([&] { FS::Print(Kelvo_Bounding_Rectangle{100, 100, 122, 300}, 0, 0, 1.0f, 1.0f, kuWhite,
								 KELVO_FONT_WRAP, u"abcdefgh"); });
	EXPECT_EQ(xBand.Runs(105), (Runs{{100, 119}}));
	EXPECT_EQ(xBand.Runs(115), (Runs{{100, 119}}));
	EXPECT_EQ(xBand.Runs(125), (Runs{{100, 110}}));
	EXPECT_EQ(xBand.Runs(135), Runs{});
}

// U+0100 is 16 wide, each pixel column one texel of intensity 16 x + 8. Cut by the rectangle, the
// pixels that remain keep their own texels.
TEST_F(Kelvo_Font_System_PrintTest, ClippingCutsTheTextureCoordinatesInProportion)
{
	auto ExpectColumns = [](const Band& rxBand, u32 x0, u32 x1) {
		for (u32 x = 96; x < 120; ++x)
		{
			const u32 uExpected = x >= x0 && x < x1 ? 16 * (x - 100) + 8 : 0;
			EXPECT_NEAR(double(rxBand.At(x, 55) & 0xFF), double(uExpected), 1.0) << "column " << x;
		}
	};
	Band xBand = Draw([] { FS::Print(Kelvo_Bounding_Rectangle{106, 50, 400, 100}, -6, 0, 1.0f, 1.0f, kuWhite, 0, u"\u0100"); });
	ExpectColumns(xBand, 106, 116);
	EXPECT_FLOAT_EQ(Kelvo_Render::Overlay.U[0], 6.0f / 16.0f);
	EXPECT_FLOAT_EQ(Kelvo_Render::Overlay.X[0], 106.0f);
	xBand = Draw([] { FS::Print(Kelvo_Bounding_Rectangle{0, 50, 110, 100}, 100, 0, 1.0f, 1.0f, kuWhite, 0, u"\u0100"); });
	ExpectColumns(xBand, 100, 110);
	EXPECT_FLOAT_EQ(Kelvo_Render::Overlay.U[1], 10.0f / 16.0f);
	// Cut at the top: rows 55 to 59 remain, the texture's rows from 5 on.
	xBand = Draw([] { FS::Print(Kelvo_Bounding_Rectangle{0, 55, 640, 100}, 100, -5, 1.0f, 1.0f, kuWhite, 0, u"\u0100"); });
	EXPECT_EQ(xBand.At(108, 54), 0u);
	EXPECT_EQ(xBand.At(108, 55) & 0xFF, 136u);
	EXPECT_FLOAT_EQ(Kelvo_Render::Overlay.V[0], 5.0f / 16.0f);
	EXPECT_FLOAT_EQ(Kelvo_Render::Overlay.V[2], 10.0f / 16.0f);
	// Wholly outside: nothing is drawn.
	bool bDrawn = true;
	xBand = Draw([&] { bDrawn = FS::Print(Kelvo_Bounding_Rectangle{0, 55, 640, 100}, 100, 50, 1.0f, 1.0f, kuWhite, 0, u"ab"); });
	EXPECT_FALSE(bDrawn);
	EXPECT_EQ(xBand.Box(), (std::vector<u32>{0, 0, 0, 0}));
}

// Over white, the shadow darkens what it covers outside the glyph by its alpha: 160, or 64 for the
// light shadow (which wins over the other), each a share of the text's alpha.
TEST_F(Kelvo_Font_System_PrintTest, ShadowsAreDrawnBeforeTheGlyphAtTheirShareOfItsAlpha)
{
	const struct
	{
		u32 m_uFormat;
		u32 m_uColour;
		u32 m_uShadow; // the grey outside the glyph
	} axCases[] = {
		{0, 0xFF0000FF, 255},
		{KELVO_FONT_SHADOW, 0xFF0000FF, 95},
		{KELVO_FONT_LIGHT_SHADOW, 0xFF0000FF, 191},
		{KELVO_FONT_SHADOW | KELVO_FONT_LIGHT_SHADOW, 0xFF0000FF, 191},
		{KELVO_FONT_SHADOW, 0x800000FF, 175}, // 160 x 128 / 255 = 80.3, rounded to 80
	};
	for (const auto& rxCase : axCases)
	{
		const Band xBand = Draw([&] {
			Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
			rxQuad.SetRectXY(0, 0, 640, 480);
			rxQuad.TextureIndex = -1;
			rxQuad.Colour = kuWhite;
			rxQuad.TranslucencyMode = KELVO_TRANSLUCENCY_OFF;
			rxQuad.Render(true);
			FS::Print(100.0f, 50.0f, 1.0f, rxCase.m_uColour, rxCase.m_uFormat, u"a");
		});
		EXPECT_NEAR(double(xBand.At(105, 55) & 0xFF), double(rxCase.m_uShadow), 1.0) << "format 0x" << std::hex << rxCase.m_uFormat;
		EXPECT_NEAR(double(xBand.At(103, 60) & 0xFF), double(rxCase.m_uShadow), 1.0) << "below the glyph";
		EXPECT_EQ(xBand.At(107, 55), kuWhite & 0xFFFFFF) << "beyond the shadow";
		if (rxCase.m_uColour >> 24 == 0xFF)
		{
			EXPECT_EQ(xBand.At(103, 55), 0x0000FFu) << "the glyph over its shadow";
		}
	}
}

TEST_F(Kelvo_Font_System_PrintTest, PrintFormsExpandAndWidenTheirText)
{
	const Kelvo_Bounding_Rectangle xRect{100, 50, 400, 100};
	const struct
	{
		const char* m_szWhat;
		void (*m_pfnPrint)(const Kelvo_Bounding_Rectangle& rxRect);
		u32 m_uWidth; // 0: nothing drawn
	} axCases[] = {
		{"narrow printf", [](const Kelvo_Bounding_Rectangle&) { FS::Print(100.0f, 50.0f, 1.0f, kuWhite, KELVO_FONT_PRINTF, "%d%s", 12, "ab"); }, 20},
		{"narrow as it is", [](const Kelvo_Bounding_Rectangle&) { FS::Print(100.0f, 50.0f, 1.0f, kuWhite, 0, "%d%s", 12, "ab"); }, 20},
		{"wide printf", [](const Kelvo_Bounding_Rectangle&) { FS::Print(100.0f, 50.0f, 1.0f, kuWhite, KELVO_FONT_PRINTF, u"%s!", u"abc"); }, 20},
		{"narrow rect printf", [](const Kelvo_Bounding_Rectangle& r) { FS::Print(r, 0, 0, 1, 1, kuWhite, KELVO_FONT_PRINTF, "%u", 7u); }, 5},
		{"narrow rect, a byte above 0x7F", [](const Kelvo_Bounding_Rectangle& r) { FS::Print(r, 0, 0, 1, 1, kuWhite, 0, "a\xE9"); }, 10},
		{"wide rect", [](const Kelvo_Bounding_Rectangle& r) { FS::Print(r, 0, 0, 1, 1, kuWhite, 0, u"abc"); }, 15},
		{"empty", [](const Kelvo_Bounding_Rectangle&) { FS::Print(100.0f, 50.0f, 1.0f, kuWhite, 0, u""); }, 0},
		{"empty rectangle", [](const Kelvo_Bounding_Rectangle&) { FS::Print(Kelvo_Bounding_Rectangle{100, 50, 100, 90}, 0, 0, 1, 1, kuWhite, 0, u"a"); }, 0},
	};
	for (const auto& rxCase : axCases)
	{
		const std::vector<u32> auBox = Draw([&] { rxCase.m_pfnPrint(xRect); }).Box();
		EXPECT_EQ(auBox[2] - auBox[0], rxCase.m_uWidth) << rxCase.m_szWhat;
	}
	FS::Shutdown();
	EXPECT_FALSE(FS::Print(xRect, 0, 0, 1, 1, kuWhite, 0, u"a")) << "no font";
	EXPECT_FALSE(FS::PrintLongString(u"a", nullptr, 0, 0, 1, 1, kuWhite, 0));
}
