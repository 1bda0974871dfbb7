// The menu system in the running game: the executable on the demo disc, with the menu debug lines
// asked for from the console before the level. While the level loads (frame 1, the level start's
// pass, which draws the loading frames) the loading page is the one active page and none has the
// focus; in the running level no page is active, until "Menu.Pause.SaveProfile" opens the save page
// of the console's layout, focused.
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
	// "Selected menu: -1" and "Active menu 0: LoadPage_wvbzxcf".
	EXPECT_TRUE(Test_MatchesGolden("menus_loading_page_debug_lines", axFrames[0]));
	EXPECT_EQ(Test_CountBrightPixels(axFrames[1], 25, 181, 450, 195, 200), 0u) << "no page active in the level";
	// "Selected menu: 0" and "Active menu 0: ChooseSaveSlot_7wb6mcw".
	EXPECT_TRUE(Test_MatchesGolden("menus_save_page_debug_lines", axFrames[2]));
}
