// The executable on the demo disc with the disc's demo input script, as `make run` plays it.
#include <gtest/gtest.h>

#include <algorithm>

#include "Tests/Support/Test_DemoRun.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_StatsRow.h"
#include "Tests/Support/Test_TheDemoRun.h"

// The shorter of the demo run's runs that its tests share (Test_TheDemoRun.h).
TEST(DemoDisc, RunsWithItsInputScriptAndFinishes)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/demo.txt";
	ASSERT_NE(Test_ReadFile(xScript), "") << xScript;
	const Test_ProgramResult& x = *Test_RunTheDemo(300).m_pxResult;
	EXPECT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_EQ(x.m_xStderr.find("Input script"), std::string::npos) << "every line of the script reads";
	EXPECT_NE(Test_FilesOpened(x).find("Opening envs\\Demo.wii"), std::string::npos) << "the playable level";
	EXPECT_NE(x.m_xStderr.find("Finished\n"), std::string::npos);
}

// The first playable picture: `make run`'s run headless (virtual time, the level started by
// "Menu.LoadNamedEpisode", the demo input script) with the player statistics on from the level's first
// frame, looked at in the frames of the shared table. Tovik stands at start point 0, seen from behind by
// player 1's camera; the stick forward walks him, then runs him, along the camera's forward (+Z: 7.1 m
// by frame 205, at 5 m/s); A jumps him 2 m up (y smaller, +Y down); Z held locks the enemy ahead, the
// camera turning to it, and the stick strafes him round it; Z released and pressed again moves the
// lock to the other enemy in view; after PLUS Jorv is under control at his start point with the camera
// behind him, Tovik left without owner (no buddy on the disc stands in). Each frame's row 14 is the one
// the same script prints in process (Vand_DemoScript_Run), where the locks are checked.
TEST(DemoDisc, TheFirstPlayablePictureWalksRunsJumpsAndSwitches)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/demo.txt";
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	std::vector<std::string> axArgs = {"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo", "--exec-at",
									   "2:Player.ShowStats 1", "--frames", "735", "--input", xScript};
	for (const Test_DemoRunShot& rxShot : kaxTest_DemoRunShots)
	{
		axArgs.push_back("--screenshot");
		axArgs.push_back(std::to_string(rxShot.m_uFrame) + ":" + xDir + "/" + rxShot.m_szGolden + ".png");
	}
	const Test_ProgramResult x = Test_RunVandrels(axArgs);
	ASSERT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_NE(x.m_xStderr.find("Finished\n"), std::string::npos);
	EXPECT_EQ(x.m_xStdout.find("Invalid command"), std::string::npos) << x.m_xStdout;
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	for (const Test_DemoRunShot& rxShot : kaxTest_DemoRunShots)
	{
		Test_Picture xFrame;
		ASSERT_TRUE(Test_ReadPNG(xDir + "/" + rxShot.m_szGolden + ".png", xFrame)) << rxShot.m_uFrame;
		EXPECT_TRUE(Test_StatsRow14Shows(xFrame, rxShot.m_szRow14)) << "frame " << rxShot.m_uFrame;
		EXPECT_TRUE(Test_MatchesGolden(rxShot.m_szGolden, xFrame));
	}
}
