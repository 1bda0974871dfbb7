// The HOME-button menu in the running program, over the development front end: the README's script
// (HOME at 60, A on the return choice at 90) with down pressed while the menu is open and again after
// it closed. The menu covers the front end from the frame after HOME; the down press while it is open
// never reaches the front end ("OK THEN" stays lit after the return), the one after the return does
// ("NO WAY" lit).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
const char* const kszScript_HomeButtonMenuRun = "0   0  nunchuk=off pointer=0,-0.4\n"
							  "60  0  buttons=HOME\n62  0  buttons=none\n"
							  "70  0  buttons=DOWN\n72  0  buttons=none\n"
							  "90  0  buttons=A\n92  0  buttons=none\n"
							  "100 0  buttons=DOWN\n102 0  buttons=none\n";

// The menu's return choice, lit under the pointer.
bool ShowsTheLitReturnChoice_HomeButtonMenuRun(const Test_Picture& rxPicture)
{
	const u8* puc = rxPicture.Pixel(180, 130);
	return puc[0] < 90 && puc[1] > 110 && puc[2] > 200;
}

// White text pixels in a line of the front end's first screen ("OK THEN" at 0.65, "NO WAY" at 0.725).
u32 WhitePixelsOfLine(const Test_Picture& rxPicture, f32 fY)
{
	const u32 y0 = u32(fY * 480.0f);
	return Test_CountBrightPixels(rxPicture, 20, y0, 300, y0 + 24, 230);
}
} // namespace

TEST(HomeButtonMenu_Run, TheMenuOpensOverTheFrontEndAndKeepsItsInputUntilItCloses)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const std::string xScript = xDir + "/script.txt", xFrames = xDir + "/frames";
	Tool_WriteFile(xScript, std::vector<u8>(kszScript_HomeButtonMenuRun, kszScript_HomeButtonMenuRun + std::strlen(kszScript_HomeButtonMenuRun)));
	const struct
	{
		u32 m_uFrame;
		bool m_bMenu;
		bool m_bOkThenLit, m_bNoWayLit;
	} axCases[] = {
		{60, false, true, false}, {61, true, false, false},	  {80, true, false, false},
		{91, true, false, false}, {95, false, true, false}, {110, false, false, true},
	};
	// Only the frames the cases look at are taken.
	std::vector<u32> auFrames;
	for (const auto& rxCase : axCases)
		auFrames.push_back(rxCase.m_uFrame);
	std::vector<std::string> axArgs = {"--headless", "--virtual-time", "--input", xScript, "--frames", "120"};
	const std::vector<std::string> axShots = Test_ScreenshotsAsDumped(xFrames, auFrames);
	axArgs.insert(axArgs.end(), axShots.begin(), axShots.end());
	const Test_ProgramResult xRun = Test_RunVandrels(axArgs);
	ASSERT_EQ(xRun.m_iExitStatus, 0) << xRun.m_xStderr;
	auto Frame = [&](u32 uFrame) { return Test_ReadDumpedFrame(xFrames, uFrame); };
	for (const auto& rxCase : axCases)
	{
		const Test_Picture xPicture = Frame(rxCase.m_uFrame);
		ASSERT_EQ(xPicture.m_uWidth * xPicture.m_uHeight, 640u * 480u);
		EXPECT_EQ(ShowsTheLitReturnChoice_HomeButtonMenuRun(xPicture), rxCase.m_bMenu) << "frame " << rxCase.m_uFrame;
		EXPECT_EQ(WhitePixelsOfLine(xPicture, 0.65f) > 100, rxCase.m_bOkThenLit) << "frame " << rxCase.m_uFrame;
		EXPECT_EQ(WhitePixelsOfLine(xPicture, 0.725f) > 100, rxCase.m_bNoWayLit) << "frame " << rxCase.m_uFrame;
	}
}

// "Reset" chosen by the script in a run of --frames: every start plays the script from frame 0 and
// resets again, but --frames counts the whole run, so it ends when its frames are used up. Each start
// resets as A is released, a little after frame 90: 200 frames are two restarts and a few frames of a
// third start. The run's output holds the whole run: the dumped frames are numbered across the
// restarts, each once, a screenshot's frame counts the whole run, and the WAV carries on through every
// start, in step with the frames.
TEST(HomeButtonMenu_Run, AScriptedResetInARunOfFramesEndsWhenTheFramesAreUsedUp)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const char* const szScript = "0 0 nunchuk=off pointer=0,0.4\n60 0 buttons=HOME\n62 0 buttons=none\n"
								 "90 0 buttons=A\n92 0 buttons=none\n";
	Tool_WriteFile(xDir + "/reset.txt", std::vector<u8>(szScript, szScript + std::strlen(szScript)));
	const Test_ProgramRun xRun = Test_StartVandrels({"--headless", "--virtual-time", "--input", xDir + "/reset.txt", "--frames",
													 "200", "--screenshot", "150:" + xDir + "/late.png", "--dump-frames",
													 xDir + "/frames", "--audio-out", xDir + "/run.wav"},
													{});
	const Test_ProgramResult xResult = Test_FinishVandrels(xRun, 120.0);
	ASSERT_EQ(xResult.m_iExitStatus, 0) << "a run that must end: " << xResult.m_xStderr.substr(0, 2000);
	size_t uStarts = 0;
	for (size_t uAt = 0; (uAt = xResult.m_xStderr.find("Registered error handlers", uAt)) != std::string::npos; ++uAt)
		++uStarts;
	EXPECT_EQ(uStarts, 3u);
	EXPECT_NE(xResult.m_xStderr.find("Finished\n"), std::string::npos);

	size_t uDumped = 0;
	for (const auto& rxEntry : std::filesystem::directory_iterator(xDir + "/frames"))
		uDumped += rxEntry.path().extension() == ".png" ? 1 : 0;
	EXPECT_EQ(uDumped, 200u) << "frames 0 to 199 of the run, none written over";
	EXPECT_TRUE(std::filesystem::exists(xDir + "/frames/frame_000199.png"));
	ASSERT_TRUE(std::filesystem::exists(xDir + "/late.png")) << "frame 150 of the run falls in its second start";
	EXPECT_EQ(Test_ReadFile(xDir + "/late.png"), Test_ReadFile(xDir + "/frames/frame_000150.png"));
	// 200 frames of 1/60 s at 32,000 frames a second, each start's share rounded down.
	const u64 uWavBytes = std::filesystem::file_size(xDir + "/run.wav");
	ASSERT_GE(uWavBytes, 44u);
	const u64 uSoundFrames = (uWavBytes - 44) / 4;
	EXPECT_GE(uSoundFrames, 200u * 32000u / 60u - 2u);
	EXPECT_LE(uSoundFrames, 200u * 32000u / 60u);
}
