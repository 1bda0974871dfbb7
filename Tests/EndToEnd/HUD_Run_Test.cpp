// The HUD in the executable: `make run`'s run of the demo level shows the first character's page at
// the top-left of the screen, below the subtitles' band (a full health bar, the ball's calories bar
// and the gummi count); a console line that fills the character's calories fills that bar a few
// frames later, and nothing else on the page changes.
#include <gtest/gtest.h>

#include <string>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"

namespace
{
// How many pixels of the row span [x0, x1) at y are orange-yellow (the calories fill) or green (the
// health fill).
u32 Orange_HUDRun(const Test_Picture& rxFrame, u32 y, u32 x0, u32 x1)
{
	u32 uCount = 0;
	for (u32 x = x0; x < x1; ++x)
	{
		const u8* puc = rxFrame.Pixel(x, y);
		uCount += puc[0] > 180 && puc[1] > 80 && puc[2] < 110;
	}
	return uCount;
}
u32 Green_HUDRun(const Test_Picture& rxFrame, u32 y, u32 x0, u32 x1)
{
	u32 uCount = 0;
	for (u32 x = x0; x < x1; ++x)
	{
		const u8* puc = rxFrame.Pixel(x, y);
		uCount += puc[1] > 120 && puc[1] > puc[0] + 30 && puc[1] > puc[2] + 30;
	}
	return uCount;
}
} // namespace

TEST(HUD_Run, TheFirstCharactersPageShowsItsBarsAndTheCaloriesFill)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/demo.txt";
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const Test_ProgramResult x = Test_RunVandrels(
		{"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo", "--exec-at",
		 "62:TovikBall.UnlimitedCalories 1", "--screenshot", "60:" + xDir + "/frame_60.png", "--screenshot",
		 "66:" + xDir + "/frame_66.png", "--frames", "68", "--input", xScript});
	ASSERT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_NE(x.m_xStderr.find("Finished\n"), std::string::npos);
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	Test_Picture xBefore, xAfter;
	ASSERT_TRUE(Test_ReadPNG(xDir + "/frame_60.png", xBefore));
	ASSERT_TRUE(Test_ReadPNG(xDir + "/frame_66.png", xAfter));
	EXPECT_TRUE(Test_MatchesGolden("hud_demo_run_start", xBefore));
	EXPECT_TRUE(Test_MatchesGolden("hud_demo_run_calories_filled", xAfter));

	// The health bar (160 pixels from x 26, y 70 to 82) is full in both; the calories bar (120 pixels
	// from x 26, y 90 to 98) empty before the line and full after it.
	EXPECT_GT(Green_HUDRun(xBefore, 76, 26, 186), 150u);
	EXPECT_GT(Green_HUDRun(xAfter, 76, 26, 186), 150u);
	EXPECT_LT(Orange_HUDRun(xBefore, 94, 26, 146), 5u);
	EXPECT_GT(Orange_HUDRun(xAfter, 94, 26, 146), 110u);
}
