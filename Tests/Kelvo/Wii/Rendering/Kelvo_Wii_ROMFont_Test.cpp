// The ROM font's debug text: start-up, sizes, the pen through line feeds and tab stops, sheet
// changes, the width returned, and the stage it leaves untracked in the render-state cache.
#include <gtest/gtest.h>

#include "Host/GX/GX.h"
#include "Host/OS/OSFont.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Kelvo/Wii/Rendering/Kelvo_Wii_ROMFont.h"
#include "Tests/Support/Test_Render.h"

namespace
{
struct Kelvo_Wii_ROMFontTest : ::testing::Test
{
	Test_Render m_xRender;
	void TearDown() override { Kelvo_Wii_ROMFont::SetSize(16, -1); }
};

u32 BrightPixels(u16 x0, u16 y0, u16 x1, u16 y1)
{
	u32 uCount = 0;
	for (u16 y = y0; y < y1; ++y)
		for (u16 x = x0; x < x1; ++x)
		{
			u32 uARGB = 0;
			GXPeekARGB(x, y, &uARGB);
			uCount += ((uARGB >> 8) & 255) > 128;
		}
	return uCount;
}
} // namespace

TEST_F(Kelvo_Wii_ROMFontTest, StartUpTakesTheCellWidthAndOnePixelLessSpace)
{
	ASSERT_NE(Kelvo_Wii_ROMFont::s_pxFontData, nullptr);
	const OSFontHeader& rxFont = *Kelvo_Wii_ROMFont::s_pxFontData;
	const s16 sSize = Kelvo_Wii_ROMFont::s_sFontSize, sSpace = Kelvo_Wii_ROMFont::s_sFontSpace;
	Kelvo_Wii_ROMFont::Initialise();
	EXPECT_EQ(Kelvo_Wii_ROMFont::s_sFontSize, 16 * rxFont.cellWidth);
	EXPECT_EQ(Kelvo_Wii_ROMFont::s_sFontSpace, -16);
	Kelvo_Wii_ROMFont::SetSize(20, -2);
	EXPECT_EQ(Kelvo_Wii_ROMFont::s_sFontSize, 320);
	EXPECT_EQ(Kelvo_Wii_ROMFont::s_sFontSpace, -32);
	Kelvo_Wii_ROMFont::s_sFontSize = sSize;
	Kelvo_Wii_ROMFont::s_sFontSpace = sSpace;
}

// Widths in pixels, rounded up: advances of cell size x character width / cell width plus the space;
// a tab from 0 with cell 256 and space -16 stops at 1920 (120 pixels); a line feed starts again at 0.
TEST_F(Kelvo_Wii_ROMFontTest, RenderStringReturnsTheWidthThroughTabsAndLineFeeds)
{
	const OSFontHeader& rxFont = *Kelvo_Wii_ROMFont::s_pxFontData;
	s32 iAdvance = 0;
	OSGetFontTexture("A", nullptr, nullptr, nullptr, &iAdvance);
	Kelvo_Wii_ROMFont::SetSize(16, -1);
	const s32 iChar = 256 * iAdvance / rxFont.cellWidth - 16;
	struct Case
	{
		const char* m_szText;
		int m_iWidth;
	};
	const Case axCases[] = {
		{"", 0},
		{"A", (iChar + 15) / 16},
		{"AAA", (3 * iChar + 15) / 16},
		{"\t", 120},
		{"A\t", 120},
		{"\tA", (1920 + iChar + 15) / 16},
		{"AAAA\nA", (iChar + 15) / 16},
	};
	for (const Case& rxCase : axCases)
		EXPECT_EQ(Kelvo_Wii_ROMFont::RenderString(10, 100, 0, rxCase.m_szText), rxCase.m_iWidth) << rxCase.m_szText;
}

// The glyphs reach the frame buffer on the line (y is the baseline); a character of the second sheet
// binds that sheet; stage 0 is left untracked, so the cache's next request binds again.
TEST_F(Kelvo_Wii_ROMFontTest, TextIsDrawnOnItsLineAndLeavesStageZeroUntracked)
{
	Kelvo_GX::Set3DProjection(false, true); // as every frame begins
	Kelvo_Render::CurrentStates.RequestTextureIndex(0, 5);
	Kelvo_Render::CurrentStates.SetTranslucencyMode(KELVO_TRANSLUCENCY_OFF);
	Kelvo_Wii_ROMFont::SetSize(16, 0);
	Kelvo_Wii_ROMFont::RenderString(100, 200, 0, "");
	EXPECT_EQ(Kelvo_Render::CurrentStates.TextureIndex[0], 5) << "nothing drawn: the cache still holds its texture";
	Kelvo_Wii_ROMFont::RenderString(100, 200, 0, "MM");
	EXPECT_GT(BrightPixels(100, 188, 116, 200), 20u);
	EXPECT_EQ(BrightPixels(100, 204, 140, 220), 0u) << "nothing below the descent";
	EXPECT_EQ(BrightPixels(120, 150, 200, 184), 0u) << "nothing above the ascent";
	EXPECT_EQ(Kelvo_Render::CurrentStates.TextureIndex[0], -2);

	void* pvFirstSheet = nullptr;
	void* pvSecondSheet = nullptr;
	OSGetFontTexture("A", &pvFirstSheet, nullptr, nullptr, nullptr);
	OSGetFontTexture("\xE9", &pvSecondSheet, nullptr, nullptr, nullptr);
	ASSERT_NE(pvFirstSheet, pvSecondSheet);
	Kelvo_Wii_ROMFont::RenderString(100, 300, 0, "A\xE9");
	EXPECT_EQ(Kelvo_Wii_ROMFont::s_pvLastSheet, pvSecondSheet);
	Kelvo_Wii_ROMFont::RenderString(100, 300, 0, "\xE9" "A");
	EXPECT_EQ(Kelvo_Wii_ROMFont::s_pvLastSheet, pvFirstSheet);
}
