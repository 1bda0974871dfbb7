// Tovik's run end to end: the executable on the demo disc with the disc's script "Input/tovik.txt", as
// `make run` plays it with that script.
#include <gtest/gtest.h>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_StatsRow.h"
#include "Tests/Support/Test_TovikRun.h"

// Headless, in virtual time, the statistics on, the calories and gummi unlimited and the HUD's
// interrupt pages off from frame 2 (the helium box's new powers would pause the run):
// Tovik walks forward, turns into the ball (drawn as the disc's "TovikBall"), rolls to the right at
// his limit, jumps as the ball and goes back on foot where it stopped; walks into the helium box
// (which grants the helium and gummi forms), floats, puffs, dashes back west and leaves the helium;
// rolls again, charges at the enemy he locks, jumps and slams; goes on foot, shakes the nunchuk into
// the gummi ball, drives at the enemy he locks, shoots at it and blasts with a shake of the remote.
// Each shot's row 14 prints where he is (the same rows the script played in process prints) and its
// picture matches its golden.
TEST(TovikRun, WalksRollsFloatsChargesSlamsAndFiresTheGummiBall)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/tovik.txt";
	ASSERT_NE(Test_ReadFile(xScript), "") << xScript;
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	std::vector<std::string> axArgs = {"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo",
									   "--exec-at", "2:Player.ShowStats 1", "--exec-at",
									   std::to_string(kuTest_TovikRunUnlimitedFrom) + ":TovikBall.UnlimitedCalories 1",
									   "--exec-at",
									   std::to_string(kuTest_TovikRunUnlimitedFrom) + ":TovikBall.Gummi.UnlimitedGummiCalories 1",
									   "--exec-at", "2:HUD.Global.DisableInterruptScreens 1",
									   "--frames", std::to_string(kuTest_TovikRunFrames), "--input", xScript};
	for (const Test_TovikRunShot& rxShot : kaxTest_TovikRunShots)
	{
		axArgs.push_back("--screenshot");
		axArgs.push_back(std::to_string(rxShot.m_uFrame) + ":" + xDir + "/" + rxShot.m_szGolden + ".png");
	}
	// 820 frames of the demo level: under a loaded machine longer than the helper's usual limit.
	const Test_ProgramResult x = Test_FinishVandrels(Test_StartVandrels(axArgs, {}), 600.0);
	ASSERT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_NE(x.m_xStderr.find("Finished\n"), std::string::npos);
	EXPECT_EQ(x.m_xStderr.find("Input script"), std::string::npos) << "every line of the script reads";
	EXPECT_EQ(x.m_xStdout.find("Invalid command"), std::string::npos) << x.m_xStdout;
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	for (const Test_TovikRunShot& rxShot : kaxTest_TovikRunShots)
	{
		Test_Picture xFrame;
		ASSERT_TRUE(Test_ReadPNG(xDir + "/" + rxShot.m_szGolden + ".png", xFrame)) << rxShot.m_uFrame;
		EXPECT_TRUE(Test_StatsRow14Shows(xFrame, rxShot.m_szRow14)) << "frame " << rxShot.m_uFrame;
		EXPECT_TRUE(Test_MatchesGolden(rxShot.m_szGolden, xFrame));
	}
}
