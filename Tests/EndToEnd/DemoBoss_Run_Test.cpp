// The executable on the bosses' test level with Tovik's script: he punches the bunny ahead of him on
// his right, which shatters, lies shattered and reforms, while the parachutist walks its gamescene
// from the room's far left corner to its stop ahead of him and Dorvenna floats along her gamescene
// over the far wall; then he walks up to the parachutist, and the light over its stop, which its
// event switches on, shows, and Dorvenna stops and breathes two fire blasts at him.
#include <gtest/gtest.h>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"

namespace
{
// The walkers' beige (Tovik, the bunny, its shatter model and the parachutist).
bool Beige(const u8* puc)
{
	return puc[0] > 150 && puc[1] > 140 && puc[2] > 110 && puc[0] < puc[1] + 40 && puc[1] < puc[0] + 40;
}

// The light's corona over the black sky: its red glow.
bool Glow(const u8* puc) { return puc[0] > 30 && puc[0] > 3 * puc[1]; }

// Dorvenna's purples and her fire blasts' orange, as the game's palette draws them.
bool Purple_DemoBossRun(const u8* puc) { return puc[2] > 140 && puc[0] > 80 && puc[0] < puc[2] && puc[1] < 110; }
bool Orange(const u8* puc) { return puc[0] > 200 && puc[1] > 60 && puc[1] < 160 && puc[2] < 60; }

// The mean column of the picture's pixels that pass the test; -1 for none.
double MeanColumn(const Test_Picture& rxPicture, bool (*pfnTest)(const u8*))
{
	double dSum = 0.0;
	u32 uCount = 0;
	for (u32 y = 0; y < rxPicture.m_uHeight; ++y)
		for (u32 x = 0; x < rxPicture.m_uWidth; ++x)
			if (pfnTest(rxPicture.Pixel(x, y)))
			{
				dSum += x;
				++uCount;
			}
	return uCount ? dSum / uCount : -1.0;
}

const std::vector<Test_Shot> kaxShots_DemoBossRun = {
	// The level at its start: the bunny ahead of Tovik on his right, the parachutist far off on the left.
	{60, "demo_boss_run_start"},
	// Punched at frame 60, the bunny has shattered: its pieces falling outwards.
	{90, "demo_boss_run_bunny_shattering"},
	// Its pieces lying on the floor: Tovik punched from beyond the reach of its head, so it lies on.
	// Dorvenna, purple, floats along her gamescene over the far wall.
	{200, "demo_boss_run_bunny_shattered"},
	// The pieces standing up again, the parachutist on its last link, Dorvenna drifted on to the left.
	{300, "demo_boss_run_bunny_reforming"},
	// Tovik on his way to the parachutist at its stop, the light over it off: black sky above.
	{440, "demo_boss_run_light_off"},
	// Tovik within 2 m of the parachutist: its event's block has switched the light on, whose red
	// corona glows over the stop.
	{500, "demo_boss_run_light_on"},
	// Tovik's arrival also pushed Dorvenna's attack episode over her gamescene: she stands right of the
	// light and her two fire blasts fly at him, the first well on its way, the second leaving her.
	{544, "demo_boss_run_dorvenna_fire"},
};
// Frames looked at without a golden: the bunny stands again; Dorvenna still stands where she stopped.
constexpr u32 kuReformedFrame = 340, kuStoppedFrame = 520;
} // namespace

// Headless, virtual time, "Menu.LoadNamedEpisode DemoBoss" and Input/boss.txt: the level loads
// without a line in the load log, every line of the script reads, the pictures match their goldens,
// the bunny's body gives way to its lying pieces and comes back, the parachutist's walk along its
// gamescene shows, the light's corona glows over its stop once Tovik has walked up to it, and
// Dorvenna drifts, stops for the episode his arrival pushes and has her two fire blasts in flight.
TEST(DemoBossRun, TheBunnyShattersTheParachutistSwitchesTheLightOnAndDorvennaAttacks)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/boss.txt";
	ASSERT_NE(Test_ReadFile(xScript), "") << xScript;
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	std::vector<std::string> axArgs = {"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode DemoBoss",
									   "--frames", "545", "--input", xScript};
	Test_AddScreenshots(axArgs, xDir, kaxShots_DemoBossRun);
	const std::string xReformed = xDir + "/reformed.png", xStopped = xDir + "/stopped.png";
	axArgs.insert(axArgs.end(), {"--screenshot", std::to_string(kuReformedFrame) + ":" + xReformed, "--screenshot",
								 std::to_string(kuStoppedFrame) + ":" + xStopped});
	const Test_ProgramResult x = Test_RunVandrels(axArgs);
	ASSERT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_NE(Test_FilesOpened(x).find("Opening envs\\DemoBoss.wii"), std::string::npos) << x.m_xStderr;
	EXPECT_NE(x.m_xStderr.find("Finished\n"), std::string::npos);
	EXPECT_EQ(x.m_xStderr.find("Input script"), std::string::npos) << "every line of the script reads";
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	const std::vector<Test_Picture> axFrames = Test_CheckScreenshots(xDir, kaxShots_DemoBossRun);
	ASSERT_EQ(axFrames.size(), kaxShots_DemoBossRun.size());
	Test_Picture xReformedFrame, xStoppedFrame;
	ASSERT_TRUE(Test_ReadPNG(xReformed, xReformedFrame)) << xReformed;
	ASSERT_TRUE(Test_ReadPNG(xStopped, xStoppedFrame)) << xStopped;
	// Below the far wall's line (whose checker is beige too): the bunny's body right of Tovik, and
	// the floor right of his leg where its pieces lie once it has shattered.
	auto Body = [](const Test_Picture& rx) { return Test_PixelShare(rx, 360, 320, 388, 350, Beige); };
	auto Pieces = [](const Test_Picture& rx) { return Test_PixelShare(rx, 395, 368, 420, 382, Beige); };
	EXPECT_GT(Body(axFrames[0]), 0.9) << "the bunny standing";
	EXPECT_LT(Pieces(axFrames[0]), 0.05);
	EXPECT_LT(Body(axFrames[2]), 0.05) << "the body gone while it lies shattered";
	EXPECT_GT(Pieces(axFrames[2]), 0.6) << "its pieces lying";
	EXPECT_LT(Pieces(axFrames[3]), 0.05) << "its pieces standing up";
	EXPECT_GT(Body(xReformedFrame), 0.9) << "the bunny reformed: nobody took its head";
	// The parachutist not yet near Tovik's line at the start, on its last link later.
	EXPECT_LT(Test_PixelShare(axFrames[0], 228, 318, 258, 340, Beige), 0.05) << "not yet on its last link";
	EXPECT_GT(Test_PixelShare(axFrames[3], 228, 318, 258, 340, Beige), 0.25) << "the parachutist on its last link";
	// Over the parachutist's stop: the corona only once Tovik stands within 2 m of it.
	EXPECT_LT(Test_PixelShare(axFrames[4], 335, 135, 380, 175, Glow), 0.01) << "the light off";
	EXPECT_GT(Test_PixelShare(axFrames[5], 335, 135, 380, 175, Glow), 0.8) << "the light on";
	// Dorvenna drifts left along her gamescene while the camera stands still (about 0.8 pixels a
	// frame), then stands still for her episode once Tovik has stopped; no blast before it.
	const double dDrifting = MeanColumn(axFrames[2], Purple_DemoBossRun), dDrifted = MeanColumn(axFrames[3], Purple_DemoBossRun);
	ASSERT_GT(dDrifting, 0.0) << "Dorvenna in view";
	EXPECT_LT(dDrifted, dDrifting - 50.0) << "drifting along her gamescene";
	const double dStopping = MeanColumn(axFrames[5], Purple_DemoBossRun), dStopped = MeanColumn(xStoppedFrame, Purple_DemoBossRun);
	ASSERT_GT(dStopping, 0.0);
	EXPECT_NEAR(dStopped, dStopping, 1.0) << "standing for her episode";
	EXPECT_LT(Test_PixelShare(axFrames[5], 0, 0, 640, 480, Orange), 0.0001) << "no blast before her episode";
	// Her two blasts in flight, one over the other with a gap between them.
	EXPECT_GT(Test_PixelShare(axFrames[6], 436, 146, 454, 162, Orange), 0.6) << "the second blast, leaving her";
	EXPECT_GT(Test_PixelShare(axFrames[6], 394, 204, 418, 226, Orange), 0.6) << "the first blast, on its way to Tovik";
	EXPECT_LT(Test_PixelShare(axFrames[6], 420, 175, 440, 192, Orange), 0.02) << "two blasts apart";
}
