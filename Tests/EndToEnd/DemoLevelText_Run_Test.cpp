// The demo disc's playable level shows "Demo level" through its debug message trigger: the executable,
// started on the level from the console and run headless on virtual time, is photographed before the
// level's time trigger fires (one second in), while the text shows (five seconds) and after it.
#include <gtest/gtest.h>

#include <string>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RunProgram.h"

// Frame 0 asks for the level and frame 1 starts it, so its first second ends near frame 61 and the text
// goes near frame 361. The texts are white at x 100: the level's greeting "Welcome" from its start for
// two seconds on line 1 (y 120), and "Demo level" on the line below it, line 2 (y 140), which the
// greeting still holds when the time trigger fires. Each is looked for in its own 20-pixel line and
// found in no other: the disc's font draws them at the scale that fits its line to that step.
TEST(DemoLevelText_Run, TheTimeTriggerShowsTheTextOneSecondInForFiveSeconds)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const struct
	{
		u32 m_uFrame;
		bool m_bWelcome, m_bDemoLevel;
	} axShots[] = {{40, true, false}, {100, true, true}, {330, false, true}, {400, false, false}};
	std::vector<std::string> axArgs = {"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo", "--frames", "402"};
	for (const auto& rxShot : axShots)
	{
		axArgs.push_back("--screenshot");
		axArgs.push_back(std::to_string(rxShot.m_uFrame) + ":" + xDir + "/frame_" + std::to_string(rxShot.m_uFrame) + ".png");
	}
	const Test_ProgramResult xRun = Test_RunVandrels(axArgs);
	ASSERT_EQ(xRun.m_iExitStatus, 0) << xRun.m_xStderr;
	EXPECT_EQ(Test_ReadFile(xRun.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";

	for (const auto& rxShot : axShots)
	{
		SCOPED_TRACE(rxShot.m_uFrame);
		Test_Picture xPicture;
		ASSERT_TRUE(Test_ReadPNG(xDir + "/frame_" + std::to_string(rxShot.m_uFrame) + ".png", xPicture));
		ASSERT_EQ(xPicture.m_uWidth * xPicture.m_uHeight, 640u * 480u);
		const u32 uWelcome = Test_CountBrightPixels(xPicture, 95, 118, 320, 140, 200);
		const u32 uDemoLevel = Test_CountBrightPixels(xPicture, 95, 140, 320, 162, 200);
		EXPECT_EQ(uWelcome > 100u, rxShot.m_bWelcome) << uWelcome << " bright pixels of \"Welcome\"";
		EXPECT_EQ(uDemoLevel > 100u, rxShot.m_bDemoLevel) << uDemoLevel << " bright pixels of \"Demo level\"";
		if (!rxShot.m_bWelcome && !rxShot.m_bDemoLevel)
		{
			EXPECT_EQ(Test_CountBrightPixels(xPicture, 95, 100, 320, 185, 200), 0u) << "no text";
		}
		if (rxShot.m_uFrame == 100)
		{
			EXPECT_TRUE(Test_MatchesGolden("demo_level_text", xPicture));
		}
	}
}
