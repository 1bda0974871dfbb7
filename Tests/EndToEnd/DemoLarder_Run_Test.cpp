// The executable on the demo level with an input script of its own: Tovik runs west into the works,
// the camera trailing him from the hall, then north into the larder, the camera trailing from the
// works, the floor and Tovik drawn all the way; he eats the row of food on his way, punches the crate three times (its bar green, then
// yellow, then red), the crate breaks and the food inside it flies out and lands; he walks on over the
// patch that hurts him (his health falling on the stats row) into the pool, drowns and comes back at
// the larder's entrance.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RunProgram.h"

namespace
{
// Remote 0 with its nunchuk: full stick left turns Tovik west and forward runs him on; full stick
// right for 50 frames turns him north into the larder, where he runs along the food row into the
// crate and stands against it. B punches, a second apart so that each is a single punch, not a combo.
// Then he runs on over the patch into the pool. Frames are the main loop's, 60 a second.
constexpr const char* kszScript = "0    0  on\n"
								  "30   0  stick=-1,0\n"
								  "90   0  stick=0,1\n"
								  "200  0  stick=1,0\n"
								  "250  0  stick=0,1\n"
								  "560  0  stick=0,0\n"
								  "590  0  buttons=B\n"
								  "595  0  buttons=none\n"
								  "650  0  buttons=B\n"
								  "655  0  buttons=none\n"
								  "710  0  buttons=B\n"
								  "715  0  buttons=none\n"
								  "780  0  stick=0,1\n";

const std::vector<Test_Shot> kaxShots_DemoLarderRun = {
	// In the works, the camera behind him still in the hall: the works' floor, the crate and the lever
	// ahead.
	{200, "demo_larder_run_into_the_works"},
	// In the larder, the camera behind him still in the works: the larder's floor ahead, the crate's
	// bar over it.
	{380, "demo_larder_run_into_the_larder"},
	// In the larder, the food row on his way (the last pieces at his feet), the crate beyond with its
	// full bar.
	{430, "demo_larder_run_food_ahead"},
	// Against the crate, the row eaten; the bar still full (green).
	{585, "demo_larder_run_bar_green"},
	// After the first punch (30 - 12 = 18 of 30: yellow) and the second (6 of 30: red).
	{645, "demo_larder_run_bar_yellow"},
	{705, "demo_larder_run_bar_red"},
	// The third breaks it: the food inside flies out to his right and lands 2 m from it.
	{740, "demo_larder_run_food_flying"},
	{770, "demo_larder_run_food_landed"},
	// On the patch, his health falling on the stats row.
	{890, "demo_larder_run_hurt"},
	// Drowned in the pool and back at the larder's entrance, facing north.
	{1000, "demo_larder_run_respawned"},
};

// Pixels of the colour (within 40 a channel) in the band round the horizon where the crate's bar lies.
u32 Count(const Test_Picture& rxFrame, u32 uRGB)
{
	u32 uCount = 0;
	for (u32 y = 200; y < 260; ++y)
		for (u32 x = 200; x < 450; ++x)
			uCount += Test_PixelNear(rxFrame.Pixel(x, y), uRGB, 40);
	return uCount;
}

// Pixels of the floor's two greens in the picture's lower half, one in 16 looked at.
u32 FloorPixels(const Test_Picture& rxFrame)
{
	u32 uCount = 0;
	for (u32 y = 280; y < 480; y += 4)
		for (u32 x = 0; x < 640; x += 4)
		{
			const u8* puc = rxFrame.Pixel(x, y);
			uCount += puc[1] > 120 && puc[0] < 120 && puc[2] < 80;
		}
	return uCount;
}

// The last column of the stats row's health bar (green) along its middle row.
u32 HealthBarEnd(const Test_Picture& rxFrame)
{
	u32 uEnd = 0;
	for (u32 x = 20; x < 200; ++x)
	{
		const u8* puc = rxFrame.Pixel(x, 74);
		if (puc[1] > 150 && puc[0] < 150)
			uEnd = x;
	}
	return uEnd;
}
} // namespace

TEST(DemoLarderRun, TovikEatsBreaksTheCrateAndDrowns)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const std::string xScript = xDir + "/larder.txt";
	std::ofstream(xScript) << kszScript;
	// The crate has 30 health: his punches are set to 12 so that it takes three.
	std::vector<std::string> axArgs = {"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo",
									   "--exec-at", "300:Player1.Melee.NormalAttackDamage 12", "--frames", "1010",
									   "--input", xScript};
	Test_AddScreenshots(axArgs, xDir, kaxShots_DemoLarderRun);
	const Test_ProgramResult x = Test_RunVandrels(axArgs);
	ASSERT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_NE(x.m_xStderr.find("Finished\n"), std::string::npos);
	EXPECT_EQ(x.m_xStderr.find("Input script"), std::string::npos) << "every line of the script reads";
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	const std::vector<Test_Picture> axFrames = Test_CheckScreenshots(xDir, kaxShots_DemoLarderRun);
	ASSERT_EQ(axFrames.size(), kaxShots_DemoLarderRun.size());
	// The room the camera trails him from sees the room he runs into: the floor fills most of the
	// picture's lower half (8000 pixels are looked at there), where it vanished with the player.
	for (size_t i : {0, 1})
		EXPECT_GT(FloorPixels(axFrames[i]), 4000u) << "frame " << kaxShots_DemoLarderRun[i].m_uFrame;
	// The crate's bar over the horizon: its fill in the bar's colours, as long as the share of health
	// left (30, 18 and 6 of 30), and gone once the crate has broken.
	const u32 auGreen[] = {Count(axFrames[3], 0x00FF00), Count(axFrames[4], 0x00FF00), Count(axFrames[5], 0x00FF00)};
	const u32 uYellow = Count(axFrames[4], 0xFFFF00), uRed = Count(axFrames[5], 0xFF0000);
	EXPECT_GT(auGreen[0], 200u) << "full: green";
	EXPECT_EQ(auGreen[1] + auGreen[2], 0u);
	EXPECT_NEAR(double(uYellow) / auGreen[0], 0.6, 0.1) << "18 of 30: yellow";
	EXPECT_NEAR(double(uRed) / auGreen[0], 0.2, 0.1) << "6 of 30: red";
	EXPECT_EQ(Count(axFrames[5], 0xFFFF00), 0u);
	for (const u32 uColour : {0x00FF00u, 0xFFFF00u, 0xFF0000u})
		EXPECT_EQ(Count(axFrames[6], uColour), 0u) << "no bar once broken";
	// The stats row's health bar shorter after the patch than before it.
	EXPECT_LT(HealthBarEnd(axFrames[8]) + 5, HealthBarEnd(axFrames[3]));
}
