// The menu system in the running game: the executable on the demo disc, with the menu debug lines
// asked for from the console before the level. While the level loads (frame 1, the level start's
// pass, which draws the loading frames) the loading page is the one active page and none has the
// focus: its panel, its localised title and its status line's first entry (no widget active) are
// drawn; in the running level no page is active and the panel is gone, until
// "Menu.Pause.SaveProfile" opens the save page of the console's layout, focused.
#include <gtest/gtest.h>

#include <string>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RunProgram.h"

TEST(Menus_Run, TheDebugLinesNameTheLoadingPageThenTheConsolesPage)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const u32 auShots[] = {1, 5, 14};
	std::vector<std::string> axArgs = {"--headless",   "--virtual-time", "--exec", "GUIMenu.RenderDebugInfo true",
									   "--exec",	   "Menu.LoadNamedEpisode Demo", "--exec-at", "10:Menu.Pause.SaveProfile",
									   "--frames", "16"};
	for (u32 uFrame : auShots)
	{
		axArgs.push_back("--screenshot");
		axArgs.push_back(std::to_string(uFrame) + ":" + xDir + "/frame_" + std::to_string(uFrame) + ".png");
	}
	const Test_ProgramResult xRun = Test_RunVandrels(axArgs);
	ASSERT_EQ(xRun.m_iExitStatus, 0) << xRun.m_xStderr;
	EXPECT_EQ(Test_ReadFile(xRun.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";

	Test_Picture axFrames[3];
	for (u32 i = 0; i < 3; ++i)
	{
		ASSERT_TRUE(Test_ReadPNG(xDir + "/frame_" + std::to_string(auShots[i]) + ".png", axFrames[i]));
		ASSERT_EQ(axFrames[i].m_uWidth * axFrames[i].m_uHeight, 640u * 480u);
		// "Selected menu: ..." on line 12, from x 30.
		EXPECT_GT(Test_CountBrightPixels(axFrames[i], 25, 166, 250, 181, 200), 50u) << auShots[i];
	}
	// "Selected menu: -1" and "Active menu 0: LoadPage_wvbzxcf" over the loading page: the panel at
	// (120, 300) to (520, 420), "Loading" on it and the status line "Please wait" in white.
	EXPECT_TRUE(Test_MatchesGolden("menus_loading_page_debug_lines", axFrames[0]));
	// The panel's blue at the fade the last loading frame shows (how far the page has faded in follows
	// the level's load: at this level's length its half-covered edge columns pass the test too).
	const auto PanelPixels = [](const Test_Picture& rxFrame) {
		return Test_RunsOfRow(rxFrame, 410, [](const u8* puc) { return puc[2] > 40 && puc[2] > puc[0] + 32; });
	};
	EXPECT_EQ(PanelPixels(axFrames[0]), (Test_PixelRuns{{118, 520}})) << "the panel's columns";
	EXPECT_GT(Test_CountBrightPixels(axFrames[0], 140, 310, 360, 365, 200), 300u) << "the title";
	EXPECT_GT(Test_CountBrightPixels(axFrames[0], 140, 372, 400, 410, 200), 300u) << "the status line";
	EXPECT_GT(Test_CountBrightPixels(axFrames[1], 25, 181, 450, 195, 200), 50u)
		<< "in the level only the thought bubbles' page is active (line 13)";
	EXPECT_EQ(PanelPixels(axFrames[1]), Test_PixelRuns{}) << "the loading page is gone";
	// "Selected menu: 0" and "Active menu 0: ChooseSaveSlot_7wb6mcw" over the options page, its first
	// button highlighted (the music volume variable does not exist yet: the slider stays at 0).
	EXPECT_TRUE(Test_MatchesGolden("menus_save_page_debug_lines", axFrames[2]));
}
