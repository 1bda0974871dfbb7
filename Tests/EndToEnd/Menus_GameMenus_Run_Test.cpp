// The game menus in the running game, on the demo disc's layouts. From the development front end,
// "OK THEN" leaves development mode and starts the front-end level: the four company logos play and
// the boot page opens; its button starts the start-up check, whose page finds no save in the flash
// memory, says so and offers only a new game; "new game" names a new profile (at once, on this
// platform), whose first save writes the flash memory and loads episode 1. There the pause button
// opens the pause menu, button 1 on it the debug-variable menu; "save" opens the save page, which
// finds the slot taken and asks to overwrite it; the quit box, backed out of with B, gives the pause
// menu its focus again, then asks twice and leaves for the front end, whose level start opens the main
// menu over its backdrop. Its buttons lead to episode select (episode 1 open), the options page (the
// four option sliders; the first moves the music volume) and the level list. Then the demo level
// started from the console: the pause button opens the pause menu over the backdrop, its quit button
// the quit box asking to quit the game; no asks again about quitting without saving, and yes leaves
// for the front end; a table of the box's paths (B, no, yes, leaving the episode for its hub). Frames
// are compared with golden PNGs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Host/NAND/Host_NANDPath.h"

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
// The run with its remote script, and the frames asked for, read back.
struct MenuRun_MenusGameMenusRun
{
	Test_ProgramResult m_xResult;
	std::vector<Test_Picture> m_axFrames;
};

MenuRun_MenusGameMenusRun RunMenus(const std::string& xName, const std::string& xLines, std::vector<std::string> axArgs,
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
	MenuRun_MenusGameMenusRun xRun;
	// The whole flow runs some 800 frames: a longer wait than a short run's.
	xRun.m_xResult = Test_FinishVandrels(Test_StartVandrels(axArgs, {}), 600.0);
	for (u32 uFrame : auShots)
	{
		xRun.m_axFrames.emplace_back();
		EXPECT_TRUE(Test_ReadPNG(xDir + "/" + xName + "_" + std::to_string(uFrame) + ".png", xRun.m_axFrames.back()))
			<< uFrame;
	}
	return xRun;
}

// The front end ignores the remotes for 0.75 s; A at 60 accepts "OK THEN" and the front-end level starts
// in the next pass. The four logos play in their own frames, each with its last picture held until its
// sound has played out (to about frame 181), then the boot page opens. A at 190 presses its button:
// the start-up page opens, "new game" lit; A at 200 starts the new profile in slot 0: the main menu
// opens under the saving page, which a quarter of a second on ends the save, and episode 1 loads (all
// before the front end's own logo movie, a second into its level). In episode 1 (from about frame
// 223): the pause at 263, button 1 at 273 and again at 283 (the debug-variable menu opens and closes),
// down and A at 303 to "save": the save page opens (its first button lit), up to its save button and
// A at 323: slot 0 holds the first save, so the overwrite page asks; A at 333 answers yes and the
// saving page writes it; the focus goes back to the pause menu, "save" lit. Down twice to quit, A at
// 383, B at 386 backs out of the box (the pause menu has the focus again, quit lit), A at 389 asks
// again, then no (right, A at 397), left and yes (A at 409): the front end loads, its main menu
// opens; its logo movie plays from about frame 473 for two seconds. Then down and A at 624 to episode
// select (episode 1 open); B; down twice and A at 684 to the options page, the music slider lit: A,
// right and A move it a step; B, down and A at 744 to the level list, and down to its second line.
TEST(Menus_Run, ANewGameSavesPlaysEpisodeOneAndReturnsToTheFrontEndsMainMenu)
{
	const std::string xLines = "0 0 nunchuk=off\n60 0 buttons=A\n62 0 buttons=none\n"
							   "190 0 buttons=A\n192 0 buttons=none\n200 0 buttons=A\n202 0 buttons=none\n"
							   "263 0 buttons=2\n264 0 buttons=none\n273 0 buttons=1\n274 0 buttons=none\n"
							   "283 0 buttons=1\n284 0 buttons=none\n293 0 buttons=DOWN\n294 0 buttons=none\n"
							   "303 0 buttons=A\n304 0 buttons=none\n313 0 buttons=UP\n314 0 buttons=none\n"
							   "323 0 buttons=A\n324 0 buttons=none\n333 0 buttons=A\n334 0 buttons=none\n"
							   "373 0 buttons=DOWN\n374 0 buttons=none\n377 0 buttons=DOWN\n378 0 buttons=none\n"
							   "383 0 buttons=A\n384 0 buttons=none\n386 0 buttons=B\n387 0 buttons=none\n"
							   "389 0 buttons=A\n390 0 buttons=none\n393 0 buttons=RIGHT\n394 0 buttons=none\n"
							   "397 0 buttons=A\n398 0 buttons=none\n403 0 buttons=LEFT\n404 0 buttons=none\n"
							   "409 0 buttons=A\n410 0 buttons=none\n"
							   "614 0 buttons=DOWN\n615 0 buttons=none\n624 0 buttons=A\n625 0 buttons=none\n"
							   "664 0 buttons=B\n665 0 buttons=none\n674 0 buttons=DOWN\n675 0 buttons=none\n"
							   "684 0 buttons=A\n685 0 buttons=none\n704 0 buttons=A\n705 0 buttons=none\n"
							   "708 0 buttons=RIGHT\n709 0 buttons=none\n712 0 buttons=A\n713 0 buttons=none\n"
							   "724 0 buttons=B\n725 0 buttons=none\n734 0 buttons=DOWN\n735 0 buttons=none\n"
							   "744 0 buttons=A\n745 0 buttons=none\n754 0 buttons=DOWN\n755 0 buttons=none\n";
	const MenuRun_MenusGameMenusRun x =
		RunMenus("flow", xLines,
				 {"--exec-at", "193:Menu.Wii.SaveExists.0", "--exec-at", "308:Menu.Wii.SaveExists.0", "--exec-at",
				  "644:Menu.Episode.IsLocked", "--exec-at", "689:Menu.Audio.MusicVolume", "--exec-at",
				  "716:Menu.Audio.MusicVolume", "--frames", "774"},
				 {188, 196, 206, 266, 276, 328, 458, 644, 716, 769, 388});
	ASSERT_EQ(x.m_xResult.m_iExitStatus, 0) << x.m_xResult.m_xStderr;
	EXPECT_EQ(Test_ReadFile(x.m_xResult.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	const std::string xFiles = Test_FilesOpened(x.m_xResult);
	for (const char* szLogo : {"FMV/logo_publisher.bik", "FMV/logo_developer.bik", "FMV/logo_engine.bik", "FMV/logo_sound.bik"})
		EXPECT_NE(xFiles.find(szLogo), std::string::npos) << szLogo;
	const std::string& xErr = x.m_xResult.m_xStderr;
	const size_t uEpisode = xFiles.find("Opening envs\\01_Brda.wii");
	EXPECT_NE(uEpisode, std::string::npos) << "episode 1 loaded";
	EXPECT_NE(xFiles.find("Opening envs\\Frontend.wii", uEpisode), std::string::npos) << "back to the front end";
	EXPECT_EQ(xErr.find("not recorded"), std::string::npos) << "both saves succeeded";
	EXPECT_EQ(xErr.find("no save waits"), std::string::npos) << "each write had its save";
	// No save at the start-up check; the first save's in slot 0 when the save page looks; episode 1 is
	// open (the front end is level 0, complete a second into it); the slider moves the volume a step.
	EXPECT_EQ(x.m_xResult.m_xStdout, "Menu.Wii.SaveExists.0: false\nMenu.Wii.SaveExists.0: true\n"
									 "Menu.Episode.IsLocked: false\nMenu.Audio.MusicVolume: 0.500000\n"
									 "Menu.Audio.MusicVolume: 0.600000\n");

	// The flash memory holds the profile, made for episode 1, and the banner.
	const std::string xHome = x.m_xResult.m_xDir + "/nand" + Host_NANDHomeDir();
	const std::string xProfile = Test_ReadFile(xHome + "/profile0.bin");
	EXPECT_EQ(xProfile.substr(0, 8), "Kelvo   ");
	EXPECT_NE(xProfile.find("envs\\01_Brda.wii"), std::string::npos) << "the save's level";
	EXPECT_NE(Test_ReadFile(xHome + "/banner.bin"), "");
	EXPECT_EQ(Test_ReadFile(xHome + "/profile1.bin") + Test_ReadFile(xHome + "/profile2.bin"), "") << "slot 0 only";

	ASSERT_EQ(x.m_axFrames.size(), 11u);
	EXPECT_TRUE(Test_MatchesGolden("menus_game_boot_page", x.m_axFrames[0]));
	EXPECT_TRUE(Test_MatchesGolden("menus_game_startup_page", x.m_axFrames[1]));
	EXPECT_TRUE(Test_MatchesGolden("menus_game_first_save", x.m_axFrames[2]));
	EXPECT_TRUE(Test_MatchesGolden("menus_game_episode_pause_menu", x.m_axFrames[3]));
	// The debug-variable menu's names down the left, over the pause menu; none before button 1, where
	// only the start of the level's greeting "Welcome" (from x 100, about y 120 to 160) is bright.
	const u32 uWelcome = Test_CountBrightPixels(x.m_axFrames[3], 95, 115, 165, 160, 200);
	EXPECT_LT(Test_CountBrightPixels(x.m_axFrames[3], 5, 15, 165, 370, 200) - uWelcome, 50u) << "no menu before button 1";
	EXPECT_GT(Test_CountBrightPixels(x.m_axFrames[4], 5, 15, 165, 370, 200), 1000u) << "the debug-variable menu";
	EXPECT_TRUE(Test_MatchesGolden("menus_game_overwrite", x.m_axFrames[5]));
	EXPECT_TRUE(Test_MatchesGolden("menus_game_main_menu", x.m_axFrames[6]));
	EXPECT_TRUE(Test_MatchesGolden("menus_game_episode_select", x.m_axFrames[7]));
	EXPECT_TRUE(Test_MatchesGolden("menus_game_options_slider", x.m_axFrames[8]));
	EXPECT_TRUE(Test_MatchesGolden("menus_game_level_list", x.m_axFrames[9]));
	EXPECT_TRUE(Test_MatchesGolden("menus_game_episode_quit_box_left", x.m_axFrames[10]));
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
	const MenuRun_MenusGameMenusRun x = RunMenus("pause", xLines, {"--exec", "Menu.LoadNamedEpisode Demo", "--frames", "130"}, {35, 70, 96});
	ASSERT_EQ(x.m_xResult.m_iExitStatus, 0) << x.m_xResult.m_xStderr;
	EXPECT_EQ(Test_ReadFile(x.m_xResult.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	EXPECT_NE(Test_FilesOpened(x.m_xResult).find("Opening envs\\Frontend.wii"), std::string::npos) << "left for the front end";
	ASSERT_EQ(x.m_axFrames.size(), 3u);
	EXPECT_TRUE(Test_MatchesGolden("menus_game_pause_menu", x.m_axFrames[0]));
	EXPECT_TRUE(Test_MatchesGolden("menus_game_quit_box", x.m_axFrames[1]));
	EXPECT_TRUE(Test_MatchesGolden("menus_game_quit_box_no_save", x.m_axFrames[2]));
}

// The pause menu's quit and leave paths in the demo level started from the console, as `make run`
// starts it. The pause (button 2) at 30 opens the pause menu, Resume lit; down to Quit (three times) or
// Leave episode (twice) and A at 60 opens the quit box, Yes lit.
// - B at 70 backs out of the box: the pause menu has the focus again (Quit lit), down to Resume and A
//   at 100 close it, and the game runs on (its time scale 0 while paused, 1 after).
// - No (right, A at 70) asks again about quitting without saving; A at 80 answers no again: the pause
//   menu has the focus again, the same picture, and resumes as above.
// - Yes at 70 saves and leaves for the front-end level, whose main menu opens; its logo movie plays a
//   second in, then the main menu again, where the pause button (330) pauses nothing.
// - Leave episode, Yes at 70: episode 1's hub.
TEST(Menus_Run, ThePauseMenusQuitBoxPathsFromTheConsolesLevel)
{
	const std::string xPause = "0 0 nunchuk=off\n30 0 buttons=2\n31 0 buttons=none\n40 0 buttons=DOWN\n41 0 buttons=none\n"
							   "44 0 buttons=DOWN\n45 0 buttons=none\n";
	const std::string xToQuit = xPause + "48 0 buttons=DOWN\n49 0 buttons=none\n60 0 buttons=A\n61 0 buttons=none\n";
	const std::string xToLeave = xPause + "60 0 buttons=A\n61 0 buttons=none\n";
	const std::string xTimeScales = "Game.TimeScale: 0.000000\nGame.TimeScale: 1.000000\n";
	const struct
	{
		const char* m_szCase;
		std::string m_xLines;
		std::vector<std::string> m_axArgs;
		std::string m_xStdout;
		const char* m_szLevelLeftFor; // the level the run goes on to, or null
		std::vector<std::pair<u32, const char*>> m_axShots;
	} axCases[] = {
		{"quit, B", xToQuit + "70 0 buttons=B\n71 0 buttons=none\n90 0 buttons=DOWN\n91 0 buttons=none\n100 0 buttons=A\n101 0 buttons=none\n",
		 {"--exec-at", "85:Game.TimeScale", "--exec-at", "120:Game.TimeScale", "--frames", "130"}, xTimeScales, nullptr,
		 {{85, "menus_game_quit_box_left"}}},
		{"quit, no, no", xToQuit + "66 0 buttons=RIGHT\n67 0 buttons=none\n70 0 buttons=A\n71 0 buttons=none\n80 0 buttons=A\n"
				"81 0 buttons=none\n90 0 buttons=DOWN\n91 0 buttons=none\n100 0 buttons=A\n101 0 buttons=none\n",
		 {"--exec-at", "85:Game.TimeScale", "--exec-at", "120:Game.TimeScale", "--frames", "130"}, xTimeScales, nullptr,
		 {{85, "menus_game_quit_box_left"}}},
		{"quit, yes", xToQuit + "70 0 buttons=A\n71 0 buttons=none\n330 0 buttons=2\n331 0 buttons=none\n",
		 {"--exec-at", "345:Game.TimeScale", "--frames", "350"}, "Game.TimeScale: 1.000000\n", "envs\\Frontend.wii",
		 {{140, "menus_game_console_quit_main_menu"}}},
		{"leave episode, yes", xToLeave + "70 0 buttons=A\n71 0 buttons=none\n", {"--frames", "160"}, "", "envs\\01_House.wii",
		 {{150, "menus_game_hub_house"}}},
	};
	for (const auto& c : axCases)
	{
		std::vector<std::string> axArgs = c.m_axArgs;
		axArgs.insert(axArgs.begin(), {"--exec", "Menu.LoadNamedEpisode Demo"});
		std::vector<u32> auShots;
		for (const auto& rxShot : c.m_axShots)
			auShots.push_back(rxShot.first);
		const MenuRun_MenusGameMenusRun x = RunMenus("paths", c.m_xLines, axArgs, auShots);
		ASSERT_EQ(x.m_xResult.m_iExitStatus, 0) << c.m_szCase << "\n" << x.m_xResult.m_xStderr;
		EXPECT_EQ(Test_ReadFile(x.m_xResult.m_xDir + "/vandrels/logfiles/loads.txt"), "") << c.m_szCase;
		EXPECT_EQ(x.m_xResult.m_xStdout, c.m_xStdout) << c.m_szCase;
		const std::string xFiles = Test_FilesOpened(x.m_xResult);
		const size_t uLeft = xFiles.find("Opening envs\\", xFiles.find("Opening envs\\Demo.wii") + 1);
		if (c.m_szLevelLeftFor)
			EXPECT_EQ(xFiles.substr(uLeft, 13 + std::strlen(c.m_szLevelLeftFor)),
					  std::string("Opening ") + c.m_szLevelLeftFor + " with")
				<< c.m_szCase;
		else
			EXPECT_EQ(uLeft, std::string::npos) << c.m_szCase << ": the level runs on";
		ASSERT_EQ(x.m_axFrames.size(), c.m_axShots.size()) << c.m_szCase;
		for (size_t i = 0; i < c.m_axShots.size(); ++i)
			EXPECT_TRUE(Test_MatchesGolden(c.m_axShots[i].second, x.m_axFrames[i])) << c.m_szCase << " " << c.m_axShots[i].first;
	}
}

// The gold of the trophy room's medals in a frame: the unshaded ones (the locked ones are dark), in the
// band of the row (y 130 to 280; the menus' lit buttons and the backdrop's orange head lie outside it).
u32 GoldPixels(const Test_Picture& rxFrame)
{
	u32 uCount = 0;
	for (u32 y = 125; y < 285; ++y)
		for (u32 x = 0; x < rxFrame.m_uWidth; ++x)
		{
			const u8* puc = rxFrame.Pixel(x, y);
			uCount += puc[0] > 200 && puc[1] > 140 && puc[2] < 120;
		}
	return uCount;
}

// The front-end level started from the console, its main menu opened from the console at 20; after
// the level's logo movie, down five
// times to "Trophies" and A at 226 open the trophy room: the twelve trophies laid out in a row, every
// one locked (profile 0 holds no collectible) but the second, whose flag the console sets at 231.
// Left at 251 selects the next trophy: the row slides right 200 units a second until the second
// trophy stands where the first stood, drawn at twice its size, the first back at its base size.
// B at 311 closes the room, back to the main menu with "Trophies" lit.
TEST(Menus_Run, TheTrophyRoomOpensFromTheMainMenuAndStepsWithTheCrossPad)
{
	std::string xLines = "0 0 nunchuk=off\n";
	for (u32 uFrame : {201u, 205u, 209u, 213u, 217u})
		xLines += std::to_string(uFrame) + " 0 buttons=DOWN\n" + std::to_string(uFrame + 1) + " 0 buttons=none\n";
	xLines += "226 0 buttons=A\n227 0 buttons=none\n251 0 buttons=LEFT\n252 0 buttons=none\n"
			  "311 0 buttons=B\n312 0 buttons=none\n";
	const MenuRun_MenusGameMenusRun x = RunMenus("trophies", xLines,
							   {"--exec", "Menu.LoadNamedEpisode Frontend", "--exec-at", "20:Menu.OpenMainMenu",
								"--exec-at", "231:Trophy.Got_2 true",
								"--exec-at", "241:Trophy.Index", "--exec-at", "301:Trophy.Index", "--frames", "331"},
							   {241, 263, 301, 326});
	ASSERT_EQ(x.m_xResult.m_iExitStatus, 0) << x.m_xResult.m_xStderr;
	EXPECT_EQ(Test_ReadFile(x.m_xResult.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	EXPECT_EQ(x.m_xResult.m_xStdout, "Trophy.Index: 1\nTrophy.Index: 2\n");
	ASSERT_EQ(x.m_axFrames.size(), 4u);
	EXPECT_TRUE(Test_MatchesGolden("menus_trophy_room_open", x.m_axFrames[0]));
	EXPECT_TRUE(Test_MatchesGolden("menus_trophy_room_sliding", x.m_axFrames[1]));
	EXPECT_TRUE(Test_MatchesGolden("menus_trophy_room_second", x.m_axFrames[2]));
	EXPECT_TRUE(Test_MatchesGolden("menus_trophy_room_closed", x.m_axFrames[3]));
	// The second medal alone is gold: at its base size, then at twice its size (four times the pixels).
	const u32 uBase = GoldPixels(x.m_axFrames[0]);
	EXPECT_GT(uBase, 50u);
	EXPECT_GT(GoldPixels(x.m_axFrames[2]), 3 * uBase);
	EXPECT_EQ(GoldPixels(x.m_axFrames[3]), 0u) << "the room is closed";
}

// The front-end level started from the console, its main menu opened at 20; after the logo movie, down
// to "Episodes" and A at 210 open episode select, and A at 230 plays episode 1, held for half a second as
// a hand holds it: episode 1's level starts under the still-held button. A held from the menu is no press
// in the level, so Tovik does not jump and the game camera opens level, with the sky above the middle
// of the screen in every frame of the first two seconds (a jump would tilt it to the floor for as long).
TEST(Menus_Run, EpisodesPlayOpensTheLevelWithTheCameraLevelThoughAIsStillHeld)
{
	const std::string xLines = "0 0 nunchuk=off\n201 0 buttons=DOWN\n202 0 buttons=none\n210 0 buttons=A\n"
							   "211 0 buttons=none\n230 0 buttons=A\n260 0 buttons=none\n";
	const MenuRun_MenusGameMenusRun x = RunMenus("play", xLines,
							   {"--exec", "Menu.LoadNamedEpisode Frontend", "--exec-at", "20:Menu.OpenMainMenu",
								"--frames", "361"},
							   {245, 270, 300, 330, 360});
	ASSERT_EQ(x.m_xResult.m_iExitStatus, 0) << x.m_xResult.m_xStderr;
	EXPECT_NE(Test_FilesOpened(x.m_xResult).find("Opening envs\\01_Brda.wii"), std::string::npos) << "episode 1 played";
	ASSERT_EQ(x.m_axFrames.size(), 5u);
	for (size_t i = 0; i < x.m_axFrames.size(); ++i)
	{
		const u8* puc = x.m_axFrames[i].Pixel(320, 100);
		EXPECT_GT(puc[0], 150) << "sky above the middle in shot " << i;
		EXPECT_GT(puc[1], 130) << "sky above the middle in shot " << i;
	}
	EXPECT_TRUE(Test_MatchesGolden("menus_episodes_play_level", x.m_axFrames[2]));
}
} // namespace
