// The game menus in the running game, on the demo disc's layouts. From the development front end,
// "OK THEN" leaves development mode and starts the front-end level: the four company logos play and
// the boot page opens; its button starts the flash read of the start-up check and closes it; the main
// menu opens over its backdrop (the character hidden below the screen, the scan lines running up) and
// its second button leads to episode select, showing episode 1 locked. Then the demo level started from
// the console: the pause button opens the pause menu over the backdrop, its quit button the quit box
// asking to quit the game; no asks again about quitting without saving, and yes leaves for the front
// end. Frames are compared with golden PNGs.
#include <gtest/gtest.h>

#include <string>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
// The run with its remote script, and the frames asked for, read back.
struct MenuRun
{
	Test_ProgramResult m_xResult;
	std::vector<Test_Picture> m_axFrames;
};

MenuRun RunMenus(const std::string& xName, const std::string& xLines, std::vector<std::string> axArgs,
			const std::vector<u32>& auShots)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const std::string xScript = xDir + "/" + xName + ".txt";
	EXPECT_TRUE(Tool_WriteFile(xScript, std::vector<u8>(xLines.begin(), xLines.end())));
	axArgs.insert(axArgs.begin(), {"--headless", "--virtual-time", "--input", xScript});
	for (u32 uFrame : auShots)
	{
		axArgs.push_back("--screenshot");
		axArgs.push_back(std::to_string(uFrame) + ":" + xDir + "/" + xName + "_" + std::to_string(uFrame) + ".png");
	}
	MenuRun xRun;
	xRun.m_xResult = Test_RunVandrels(axArgs);
	for (u32 uFrame : auShots)
	{
		xRun.m_axFrames.emplace_back();
		EXPECT_TRUE(Test_ReadPNG(xDir + "/" + xName + "_" + std::to_string(uFrame) + ".png", xRun.m_axFrames.back()))
			<< uFrame;
	}
	return xRun;
}

// The front end ignores the remotes for 0.75 s; A at 60 accepts "OK THEN" and the front-end level starts
// in the next pass. The four logos play in their own frames (to about frame 175), then the boot page
// opens; from about 225 the front-end level's own logo movie plays over it for two seconds. A at 360
// presses the boot page's button, which closes it; the main menu is opened from the console before
// frame 370; down at 390 and A at 400 follow its episodes button.
TEST(Menus_Run, OkThenOpensTheBootPageThenTheMainMenuAndEpisodeSelect)
{
	const std::string xLines = "0 0 nunchuk=off\n60 0 buttons=A\n62 0 buttons=none\n360 0 buttons=A\n362 0 buttons=none\n"
							   "390 0 buttons=DOWN\n392 0 buttons=none\n400 0 buttons=A\n402 0 buttons=none\n";
	const MenuRun x = RunMenus("front", xLines, {"--exec-at", "370:Menu.OpenMainMenu", "--exec-at", "415:Menu.Episode.IsLocked",
												 "--frames", "420"},
							   {200, 380, 415});
	ASSERT_EQ(x.m_xResult.m_iExitStatus, 0) << x.m_xResult.m_xStderr;
	EXPECT_EQ(Test_ReadFile(x.m_xResult.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	for (const char* szLogo : {"FMV/logo_publisher.bik", "FMV/logo_developer.bik", "FMV/logo_engine.bik", "FMV/logo_sound.bik"})
		EXPECT_NE(x.m_xResult.m_xStderr.find(szLogo), std::string::npos) << szLogo;
	EXPECT_EQ(x.m_xResult.m_xStdout, "Menu.Episode.IsLocked: true\n") << "profile 0 has no episode complete";
	ASSERT_EQ(x.m_axFrames.size(), 3u);
	EXPECT_TRUE(Test_MatchesGolden("menus_game_boot_page", x.m_axFrames[0]));
	EXPECT_TRUE(Test_MatchesGolden("menus_game_main_menu", x.m_axFrames[1]));
	EXPECT_TRUE(Test_MatchesGolden("menus_game_episode_select", x.m_axFrames[2]));
}

// The pause (button 2) at 30 opens the pause menu, its first button lit; down three times to quit and A
// at 60 opens the quit box, yes lit; right and A at 80 answer no, and the box asks again at once, its
// page opened anew keeping no as its widget, unlit; left at 92 lights yes and A at 100 answers it: the
// game leaves for the front-end level.
TEST(Menus_Run, ThePauseMenusQuitBoxAsksTwiceThenLeavesForTheFrontEnd)
{
	const std::string xLines = "0 0 nunchuk=off\n30 0 buttons=2\n31 0 buttons=none\n"
							   "40 0 buttons=DOWN\n41 0 buttons=none\n44 0 buttons=DOWN\n45 0 buttons=none\n"
							   "48 0 buttons=DOWN\n49 0 buttons=none\n60 0 buttons=A\n61 0 buttons=none\n"
							   "76 0 buttons=RIGHT\n77 0 buttons=none\n80 0 buttons=A\n81 0 buttons=none\n"
							   "92 0 buttons=LEFT\n93 0 buttons=none\n100 0 buttons=A\n101 0 buttons=none\n";
	const MenuRun x = RunMenus("pause", xLines, {"--exec", "Menu.LoadNamedEpisode Demo", "--frames", "130"}, {35, 70, 96});
	ASSERT_EQ(x.m_xResult.m_iExitStatus, 0) << x.m_xResult.m_xStderr;
	EXPECT_EQ(Test_ReadFile(x.m_xResult.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	EXPECT_NE(x.m_xResult.m_xStderr.find("Opening envs\\Frontend.wii"), std::string::npos) << "left for the front end";
	ASSERT_EQ(x.m_axFrames.size(), 3u);
	EXPECT_TRUE(Test_MatchesGolden("menus_game_pause_menu", x.m_axFrames[0]));
	EXPECT_TRUE(Test_MatchesGolden("menus_game_quit_box", x.m_axFrames[1]));
	EXPECT_TRUE(Test_MatchesGolden("menus_game_quit_box_no_save", x.m_axFrames[2]));
}
} // namespace
