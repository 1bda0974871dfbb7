// The fatal screen's picture: the text in the ROM-font sheet, white on dark red, lines broken at the
// right margin, a character the font lacks shown as '?'.
#include "Host/Window/Host_FatalScreen.h"

#include <gtest/gtest.h>

#include "Tests/Support/Test_Golden.h"

TEST(Host_FatalScreen, DrawsTheMessageInTheFontOnTheBackground)
{
	Test_Picture x;
	x.m_uWidth = HOST_FATAL_SCREEN_WIDTH;
	x.m_uHeight = HOST_FATAL_SCREEN_HEIGHT;
	x.m_xRGB.resize(size_t(x.m_uWidth) * x.m_uHeight * 3);
	const char* const szMessage = "Exception 2\nDSI (memory access) Error\nIP: 0x80012345  Mem: 0x00000000\n\n"
								  "Address:      Back Chain    LR Save\n0x7ffd1230: BAD PTR\n"
								  "A line long enough to pass the right margin breaks before the character that "
								  "would cross it.\nTab\there, \x01 unknown.";
	Host_FatalScreenDraw({255, 255, 255, 0}, {128, 0, 0, 0}, szMessage, x.m_xRGB.data());
	EXPECT_TRUE(Test_MatchesGolden("fatal_screen", x, {0, 0.0}));
	// Outside the text the background stands unmixed; inside, the font's solid texels are white.
	EXPECT_EQ(x.Pixel(5, 5)[0], 128);
	EXPECT_EQ(x.Pixel(5, 5)[1], 0);
	u32 uWhite = 0;
	for (u32 y = 32; y < 48; ++y)
		for (u32 xx = 32; xx < 200; ++xx)
			uWhite += x.Pixel(xx, y)[0] == 255 && x.Pixel(xx, y)[1] == 255 && x.Pixel(xx, y)[2] == 255;
	EXPECT_GT(uWhite, 50u);
}
