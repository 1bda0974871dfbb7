// The executable on the demo disc with the disc's demo input script, as `make run` plays it.
#include <gtest/gtest.h>

#include <algorithm>

#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"
#include "Tests/Support/Test_DemoRun.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Render.h"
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

namespace
{
// The statistics' row 14 as the game prints it: the row's band of the shown frame (the text's white
// cells from column 3) against the same line printed in process with the disc's own atlas. Every
// pixel the line lights is lit in the frame, and no pixel it leaves dark is white there.
::testing::AssertionResult RowShows(const Test_Picture& rxFrame, const std::string& xLine)
{
	constexpr u32 kuTop = 14 * 14, kuBottom = kuTop + 14, kuLeft = 3 * 10;
	const u32 uRight = kuLeft + 10 * u32(xLine.size());
	Test_Picture xPrinted;
	{
		Test_Disc xDisc(std::string(Test_BinaryDir()) + "/disc");
		Test_Render xRender;
		Kelvo_DebugText::Initialise();
		xPrinted = Test_Render::Drawn([&] { Kelvo_DebugText::AddTextBlock(3, 14, 0xFFFFFFFF, 0, "%s", xLine.c_str()); });
		Kelvo_DebugText::Shutdown();
	}
	u32 uLit = 0, uMissing = 0, uExtra = 0;
	for (u32 y = kuTop; y < kuBottom; ++y)
		for (u32 x = kuLeft - 1; x < uRight; ++x)
		{
			// The glyphs' edges blend with what lies behind: a lit pixel over the green floor keeps its
			// red and blue near the printed value.
			const u8 ucPrinted = xPrinted.Pixel(x, y)[0];
			const u8* puc = rxFrame.Pixel(x, y);
			const bool bLit = ucPrinted > 200, bDark = ucPrinted < 30;
			uLit += bLit;
			uMissing += bLit && (puc[0] + 60 < ucPrinted || puc[2] + 60 < ucPrinted);
			uExtra += bDark && puc[0] > 230 && puc[1] > 230 && puc[2] > 230;
		}
	if (uLit > 0 && uMissing == 0 && uExtra == 0)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "row 14 is not \"" << xLine << "\": " << uMissing << " of its " << uLit
										 << " lit pixels missing, " << uExtra << " others white";
}
} // namespace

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
									   "2:Player.ShowStats 1", "--frames", "680", "--input", xScript};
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
		EXPECT_TRUE(RowShows(xFrame, rxShot.m_szRow14)) << "frame " << rxShot.m_uFrame;
		EXPECT_TRUE(Test_MatchesGolden(rxShot.m_szGolden, xFrame));
	}
}
