// The default console display without drawing: its slide, its cursor blink and its paging of the
// scroll-back.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_IO_Default.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"

TEST(Kelvo_CommandConsole_IO_Default, SlidesDownAt800PixelsASecondTo400)
{
	Kelvo_Viewport::Height = 480;
	Kelvo_Timers::s_fFrameTime = 0.25f;
	Kelvo_CommandConsole_IO_Default xIO;
	xIO.SetDown(true, false);
	EXPECT_TRUE(xIO.IsDown());
	EXPECT_TRUE(xIO.IsInputLineShown());
	xIO.Update();
	EXPECT_EQ(xIO.GetBottomY(), 200.0f);
	xIO.Update();
	xIO.Update();
	EXPECT_EQ(xIO.GetBottomY(), 400.0f); // never past the destination
	xIO.SetDown(false, true);
	EXPECT_EQ(xIO.GetBottomY(), 0.0f);

	Kelvo_Viewport::Height = 300;
	xIO.SetDown(true, true);
	EXPECT_EQ(xIO.GetBottomY(), 300.0f);
	Kelvo_Viewport::Height = 480;
}

// Hidden 0.65 s, then shown 0.2 s, while the panel is visible.
TEST(Kelvo_CommandConsole_IO_Default, CursorBlinks)
{
	Kelvo_Viewport::Height = 480;
	Kelvo_Timers::s_fFrameTime = 0.25f;
	Kelvo_CommandConsole_IO_Default xIO;
	xIO.Update();
	EXPECT_FALSE(xIO.IsCursorShown()); // panel up: no blink
	xIO.SetDown(true, true);
	const bool abShown[] = {false, false, true, false, false, false, true};
	for (bool bShown : abShown)
	{
		xIO.Update();
		EXPECT_EQ(xIO.IsCursorShown(), bShown);
	}
}

TEST(Kelvo_CommandConsole_IO_Default, ScrollsByTenLinesWithinTheLastPage)
{
	Kelvo_CommandConsole::EarlyInitialise();
	Kelvo_CommandConsole_IO_Default xIO;
	for (int i = 0; i < 40; ++i)
		Kelvo_CommandConsole::Printf("line %d", i);
	// 40 lines: the last page starts at line 26.
	const u32 auDown[] = {10, 20, 26, 26};
	for (u32 uFirst : auDown)
	{
		xIO.Scroll(true, true);
		EXPECT_EQ(xIO.GetFirstLineToDisplay(), uFirst);
	}
	const u32 auUp[] = {16, 6, 0};
	for (u32 uFirst : auUp)
	{
		xIO.Scroll(false, true);
		EXPECT_EQ(xIO.GetFirstLineToDisplay(), uFirst);
	}
	Kelvo_CommandConsole::ClearOutput();
	xIO.Scroll(true, true);
	EXPECT_EQ(xIO.GetFirstLineToDisplay(), 0u);
	Kelvo_CommandConsole::Shutdown();
}
