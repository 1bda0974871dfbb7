// The executable on the demo disc with the disc's demo input script, as `make run` plays it.
#include <gtest/gtest.h>

#include <algorithm>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_Paths.h"

TEST(DemoDisc, RunsWithItsInputScriptAndFinishes)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/demo.txt";
	ASSERT_NE(Test_ReadFile(xScript), "") << xScript;
	const Test_ProgramResult x = Test_RunVandrels(
		{"--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo", "--frames", "250", "--input", xScript});
	EXPECT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_EQ(x.m_xStderr.find("Input script"), std::string::npos) << "every line of the script reads";
	EXPECT_NE(x.m_xStderr.find("Opening envs\\Demo.wii"), std::string::npos) << "the playable level";
	EXPECT_NE(x.m_xStderr.find("Finished\n"), std::string::npos);
}

// `make run`'s run headless: the level start makes the demo's two characters at its game start points
// without a line in the load log and plays to the end. Local player 1000 takes Tovik at the level
// start, and his game camera films the level's world below the level's texts.
TEST(DemoDisc, MakeRunsHeadlessRunLoadsTheCharactersAndFinishes)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/demo.txt";
	const std::string xShot = Test_ScratchDir(Test_CurrentTestName()) + "/frame_200.png";
	const Test_ProgramResult x =
		Test_RunVandrels({"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo", "--frames", "300", "--input",
						  xScript, "--screenshot", "200:" + xShot});
	EXPECT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_NE(x.m_xStderr.find("Opening envs\\Demo.wii"), std::string::npos) << "the playable level";
	EXPECT_NE(x.m_xStderr.find("Finished\n"), std::string::npos);
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	Test_Picture xPicture;
	ASSERT_TRUE(Test_ReadPNG(xShot, xPicture));
	ASSERT_EQ(xPicture.m_uWidth * xPicture.m_uHeight, 640u * 480u);
	// The level's texts (the greeting's subtitle and "Demo level") lie above row 180; below, the floor
	// fills the screen's foot.
	EXPECT_GT(std::count_if(xPicture.m_xRGB.begin() + 180 * 640 * 3, xPicture.m_xRGB.end(), [](u8 uc) { return uc != 0; }),
			  100000)
		<< "the world is drawn";
	EXPECT_GT(std::count_if(xPicture.m_xRGB.begin() + 460 * 640 * 3, xPicture.m_xRGB.end(), [](u8 uc) { return uc != 0; }),
			  640 * 20)
		<< "the floor across the foot of the screen";
}
