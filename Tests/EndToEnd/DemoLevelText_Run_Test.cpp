// The demo disc's playable level shows "Demo level" through its debug message trigger: the executable,
// started on the level from the console and run headless on virtual time, is photographed before the
// level's time trigger fires (one second in), while the text shows (five seconds) and after it.
#include <gtest/gtest.h>

#include <string>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RunProgram.h"

// Frame 0 asks for the level and frame 1 starts it, so its first second ends near frame 61 and the text
// goes near frame 361. The text is white, at (100, 120): line 1, the first line handed out.
TEST(DemoLevelText_Run, TheTimeTriggerShowsTheTextOneSecondInForFiveSeconds)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const u32 auShots[] = {40, 100, 330, 400};
	std::vector<std::string> axArgs = {"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo", "--frames", "402"};
	for (u32 uFrame : auShots)
	{
		axArgs.push_back("--screenshot");
		axArgs.push_back(std::to_string(uFrame) + ":" + xDir + "/frame_" + std::to_string(uFrame) + ".png");
	}
	const Test_ProgramResult xRun = Test_RunVandrels(axArgs);
	ASSERT_EQ(xRun.m_iExitStatus, 0) << xRun.m_xStderr;
	EXPECT_EQ(Test_ReadFile(xRun.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";

	for (u32 uFrame : auShots)
	{
		SCOPED_TRACE(uFrame);
		Test_Picture xPicture;
		ASSERT_TRUE(Test_ReadPNG(xDir + "/frame_" + std::to_string(uFrame) + ".png", xPicture));
		ASSERT_EQ(xPicture.m_uWidth * xPicture.m_uHeight, 640u * 480u);
		const u32 uText = Test_CountBrightPixels(xPicture, 95, 115, 320, 165, 200);
		const bool bShown = uFrame == 100 || uFrame == 330;
		if (bShown)
		{
			EXPECT_GT(uText, 300u) << "\"Demo level\" in white";
		}
		else
		{
			EXPECT_EQ(uText, 0u);
		}
		if (uFrame == 100)
		{
			EXPECT_TRUE(Test_MatchesGolden("demo_level_text", xPicture));
		}
	}
}
