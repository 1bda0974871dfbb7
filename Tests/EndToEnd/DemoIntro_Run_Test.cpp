// The demo disc's cutscene "DemoIntro" played by the executable as a user would ask for it: headless on
// virtual time, the demo episode loaded from the command line, the cutscene started from the console at
// frame 30 ("Menu.PlayCutScene DemoIntro"), the remote driven by an input script. Played to its end; skipped
// with A (too early, then once it may be skipped); stopped from the console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
// The frame whose start runs "Menu.PlayCutScene": the level has been running for half a second.
constexpr u32 kuStart = 30;

// A run of the demo level with the cutscene started at kuStart, the remote script's lines and the
// console lines given, screenshots at the frames given, read back in that order.
struct IntroRun
{
	Test_ProgramResult m_xResult;
	std::vector<Test_Picture> m_axFrames;
};

IntroRun RunIntro(const std::string& xLines, const std::vector<std::string>& axExtra, const std::vector<u32>& auShots,
				  u32 uFrames)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const std::string xScript = xDir + "/remote.txt";
	EXPECT_TRUE(Tool_WriteFile(xScript, std::vector<u8>(xLines.begin(), xLines.end())));
	std::vector<std::string> axArgs = {"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo", "--exec-at",
									   std::to_string(kuStart) + ":Menu.PlayCutScene DemoIntro", "--input", xScript,
									   "--frames", std::to_string(uFrames)};
	axArgs.insert(axArgs.end(), axExtra.begin(), axExtra.end());
	for (u32 uFrame : auShots)
	{
		axArgs.push_back("--screenshot");
		axArgs.push_back(std::to_string(uFrame) + ":" + xDir + "/frame_" + std::to_string(uFrame) + ".png");
	}
	IntroRun xRun;
	xRun.m_xResult = Test_RunVandrels(axArgs);
	EXPECT_EQ(xRun.m_xResult.m_iExitStatus, 0) << xRun.m_xResult.m_xStderr;
	EXPECT_NE(xRun.m_xResult.m_xStderr.find("Finished\n"), std::string::npos);
	EXPECT_EQ(xRun.m_xResult.m_xStdout.find("Invalid command"), std::string::npos) << xRun.m_xResult.m_xStdout;
	EXPECT_EQ(Test_ReadFile(xRun.m_xResult.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	for (u32 uFrame : auShots)
	{
		xRun.m_axFrames.emplace_back();
		EXPECT_TRUE(Test_ReadPNG(xDir + "/frame_" + std::to_string(uFrame) + ".png", xRun.m_axFrames.back())) << uFrame;
	}
	return xRun;
}

// The widescreen bars: the picture's bottom band (where the game camera shows the floor) all black.
bool HasBars(const Test_Picture& rx)
{
	for (u32 y = rx.m_uHeight - 40; y < rx.m_uHeight; ++y)
		for (u32 x = 0; x < rx.m_uWidth; ++x)
			if (rx.Pixel(x, y)[0] > 8 || rx.Pixel(x, y)[1] > 8 || rx.Pixel(x, y)[2] > 8)
				return false;
	return true;
}

// "Cutscene over", the end block's debug message, in white on the sky: the end of the line it takes
// (one of the debug messages' first to fourth lines, at x 100 and 20 pixels apart), beyond where
// "Welcome", "Demo level" and "Take two" end (about x 200).
u32 CutsceneOverPixels(const Test_Picture& rx) { return Test_CountBrightPixels(rx, 203, 120, 245, 202, 235); }
} // namespace

// Played to its end: 1 s in the first camera on its curved track, the walker walking across the hall;
// 2.25 s in the wave with the crate at its hand and the first subtitle; 3.5 s in the hand-held camera
// after the cut with the second subtitle; after its 6 s the game camera behind Tovik without bars and the
// end block's "Cutscene over". The script only switches the remote on.
TEST(DemoIntro_Run, TheExecutablePlaysTheDemoCutsceneToItsEnd)
{
	const struct
	{
		u32 m_uFrame;
		const char* m_szGolden;
		bool m_bBars;
	} axShots[] = {{kuStart + 60, "demointro_run_walk", true},
				   {kuStart + 135, "demointro_run_wave", true},
				   {kuStart + 210, "demointro_run_handheld", true},
				   {kuStart + 390, "demointro_run_over", false}};
	std::vector<u32> auShots;
	for (const auto& rx : axShots)
		auShots.push_back(rx.m_uFrame);
	const IntroRun xRun = RunIntro("0 0 on\n", {}, auShots, kuStart + 400);
	ASSERT_EQ(xRun.m_axFrames.size(), std::size(axShots));
	for (size_t i = 0; i < std::size(axShots); ++i)
	{
		SCOPED_TRACE(axShots[i].m_uFrame);
		EXPECT_EQ(HasBars(xRun.m_axFrames[i]), axShots[i].m_bBars);
		if (!axShots[i].m_bBars)
		{
			EXPECT_GT(CutsceneOverPixels(xRun.m_axFrames[i]), 20u) << "\"Cutscene over\"";
		}
		EXPECT_TRUE(Test_MatchesGolden(axShots[i].m_szGolden, xRun.m_axFrames[i]));
	}
}

// Skipped with A: pressed half a second in it does nothing (the bars stay, the first camera films on);
// pressed 1.5 s in, the next frame shows the game camera without bars and the end block's message.
TEST(DemoIntro_Run, AOneAndAHalfSecondsInSkipsTheCutsceneAndHalfASecondInDoesNot)
{
	const u32 uEarly = kuStart + 30, uLate = kuStart + 90;
	const std::string xScript = "0 0 on\n" + std::to_string(uEarly) + " 0 buttons=A\n" + std::to_string(uEarly + 1) +
								" 0 buttons=none\n" + std::to_string(uLate) + " 0 buttons=A\n" + std::to_string(uLate + 1) +
								" 0 buttons=none\n";
	const IntroRun xRun = RunIntro(xScript, {}, {uEarly + 10, uLate + 3}, uLate + 10);
	ASSERT_EQ(xRun.m_axFrames.size(), 2u);
	EXPECT_TRUE(HasBars(xRun.m_axFrames[0])) << "still playing after the early press";
	EXPECT_TRUE(Test_MatchesGolden("demointro_run_early_press", xRun.m_axFrames[0]));
	EXPECT_FALSE(HasBars(xRun.m_axFrames[1])) << "skipped";
	EXPECT_GT(CutsceneOverPixels(xRun.m_axFrames[1]), 20u) << "\"Cutscene over\"";
	EXPECT_TRUE(Test_MatchesGolden("demointro_run_skipped", xRun.m_axFrames[1]));
}

// Stopped from the console 1.5 s in: the game camera without bars, and no end block ("Cutscene over"
// never shows).
TEST(DemoIntro_Run, MenuStopCutSceneStopsItWithoutItsEndBlock)
{
	const u32 uStop = kuStart + 90;
	const IntroRun xRun = RunIntro("0 0 on\n", {"--exec-at", std::to_string(uStop) + ":Menu.StopCutScene"},
								   {uStop + 3, uStop + 60}, uStop + 70);
	ASSERT_EQ(xRun.m_axFrames.size(), 2u);
	for (const Test_Picture& rx : xRun.m_axFrames)
	{
		EXPECT_FALSE(HasBars(rx)) << "stopped";
		EXPECT_EQ(CutsceneOverPixels(rx), 0u) << "no end block";
	}
	EXPECT_TRUE(Test_MatchesGolden("demointro_run_stopped", xRun.m_axFrames[1]));
}
