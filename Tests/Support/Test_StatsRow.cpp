/*
 * Checks a line of on-screen text by printing the same line in process and comparing the two
 * pictures over that row's cells only. Whatever else the frame shows is ignored.
 */
#include "Tests/Support/Test_StatsRow.h"

#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_Render.h"

::testing::AssertionResult Test_StatsRowShows(const Test_Picture& rxFrame, u32 uRow, const std::string& xLine)
{
	// Cells are 10 by 14 pixels: row 14 covers y 196 to 209, and a six-letter line covers x 30 to
	// 89.
	const u32 uTop = uRow * 14, uBottom = uTop + 14, uLeft = 3 * 10;
	const u32 uRight = uLeft + 10 * u32(xLine.size());
	Test_Picture xPrinted;
	{
		Test_Disc xDisc(std::string(Test_BinaryDir()) + "/disc");
		Test_Render xRender;
		Kelvo_DebugText::Initialise();
		xPrinted = Test_Render::Drawn([&] { Kelvo_DebugText::AddTextBlock(3, uRow, 0xFFFFFFFF, 0, "%s", xLine.c_str()); });
		Kelvo_DebugText::Shutdown();
	}
	u32 uLit = 0, uMissing = 0, uExtra = 0;
	for (u32 y = uTop; y < uBottom; ++y)
		for (u32 x = uLeft - 1; x < uRight; ++x)
		{
			// The glyphs' edges blend with what lies behind: a lit pixel keeps its red and blue near
			// the printed value.
			const u8 ucPrinted = xPrinted.Pixel(x, y)[0];
			const u8* puc = rxFrame.Pixel(x, y);
			// Printed reds from 30 to 200 are blended edges and count neither way.
			const bool bLit = ucPrinted > 200, bDark = ucPrinted < 30;
			uLit += bLit;
			// A pixel printed at 255 passes with red and blue of 195 or more.
			uMissing += bLit && (puc[0] + 60 < ucPrinted || puc[2] + 60 < ucPrinted);
			uExtra += bDark && puc[0] > 230 && puc[1] > 230 && puc[2] > 230;
		}
	// A line that lights nothing fails, as it would otherwise match any frame without white there.
	if (uLit > 0 && uMissing == 0 && uExtra == 0)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "row " << uRow << " is not \"" << xLine << "\": " << uMissing << " of its " << uLit
										 << " lit pixels missing, " << uExtra << " others white";
}
