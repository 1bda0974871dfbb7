// The demo disc's playable level started from the console as a menu page would start it, played
// headless with scripted input: its load, its console variables, a pause through the game time scale,
// and the program's end.
#include <gtest/gtest.h>

#include <filesystem>

#include "Tests/Support/Test_RunProgram.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

// Frame 0 asks for the level, frame 1 starts it (drawing loading frames inside that one pass) and
// plays its first in-game frame. The remote's pause at frame 30 sets the pause request in frame 30 and
// opens the pause menu; the menu resumed before frame 31 (its close command, after the scale is read),
// frame 31 makes the game time scale 0 and frame 32 1.0 again. The console
// lines before frames 30 to 33 read the scale between the passes, so the frames of "--exec-at" and
// of the input script are the main loop's passes, whatever the level start drew.
TEST(DemoLevel, StartsFromTheConsoleAndPausesThroughTheTimeScale)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const std::string xScript = xDir + "/pause.txt";
	const std::string xLines = "0 0 on\n30 0 buttons=2\n31 0 buttons=none\n";
	ASSERT_TRUE(Tool_WriteFile(xScript, std::vector<u8>(xLines.begin(), xLines.end())));
	const Test_ProgramResult x = Test_RunVandrels(
		{"--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo", "--input", xScript, "--exec-at", "0:Debug.ShowEntityStats",
		 "--exec-at", "2:Debug.ShowEntityStats", "--exec-at", "30:Game.TimeScale", "--exec-at", "31:Game.TimeScale",
		 "--exec-at", "31:Menu.Pause.CloseMenu", "--exec-at", "32:Game.TimeScale", "--exec-at", "33:Game.TimeScale", "--frames", "40"});
	EXPECT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_EQ(x.m_xStdout, "Invalid command or variable 'Debug.ShowEntityStats'.\n"
						   "Debug.ShowEntityStats: false\n"
						   "Game.TimeScale: 1.000000\nGame.TimeScale: 1.000000\n"
						   "Game.TimeScale: 0.000000\nGame.TimeScale: 1.000000\n");
	EXPECT_NE(Test_FilesOpened(x).find("Opening envs\\Demo.wii"), std::string::npos);
	EXPECT_NE(x.m_xStderr.find("Finished\n"), std::string::npos);
	ASSERT_TRUE(std::filesystem::exists(x.m_xDir + "/stdout")) << "the run's folder";
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
}

// The game's physical objects register their console variable with the level's start: the hand
// flick's push strength, at its default.
TEST(DemoLevel, HasTheFlickPushStrengthAndPlaysToTheEnd)
{
	const Test_ProgramResult x =
		Test_RunVandrels({"--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo", "--exec-at",
						  "30:HandOfZantor.FlickActorDeathImpulseStrength", "--frames", "40"});
	EXPECT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_EQ(x.m_xStdout, "HandOfZantor.FlickActorDeathImpulseStrength: 0.600000\n");
	EXPECT_NE(x.m_xStderr.find("Finished\n"), std::string::npos);
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
}

// The demo level holds an actor now: the level still loads without a line in the load log and plays
// to its end, and the actors' console variables come with it: the health-recharge delay at its
// default.
TEST(DemoLevel, HoldsAnActorAndTheRechargeDelayAndPlaysToTheEnd)
{
	const Test_ProgramResult x =
		Test_RunVandrels({"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo", "--exec-at",
						  "30:Player.HealthRechargeDelay", "--frames", "40"});
	EXPECT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_EQ(x.m_xStdout, "Player.HealthRechargeDelay: 10.000000\n");
	EXPECT_NE(x.m_xStderr.find("Finished\n"), std::string::npos);
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
}

// The client actors' blob-shadow variables come with the level's start: the largest shadow scale at
// its default.
TEST(DemoLevel, HasTheBlobShadowScaleAndPlaysToTheEnd)
{
	const Test_ProgramResult x =
		Test_RunVandrels({"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo", "--exec-at",
						  "30:Rendering.BlobShadows.MaxBlobShadowScale", "--frames", "40"});
	EXPECT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_EQ(x.m_xStdout, "Rendering.BlobShadows.MaxBlobShadowScale: 1.300000\n");
	EXPECT_NE(x.m_xStderr.find("Finished\n"), std::string::npos);
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
}
