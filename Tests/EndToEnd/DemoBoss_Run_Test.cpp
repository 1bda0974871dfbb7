// The executable on the bosses' test level with Tovik's script: he punches the bunny ahead of him on
// his right, which shatters, lies shattered and reforms, while the parachutist walks its gamescene
// from the room's far left corner to its stop ahead of him; then he walks up to it, and the light over
// the stop, which its event switches on, shows.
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

const std::vector<Test_Shot> kaxShots = {
	// The level at its start: the bunny ahead of Tovik on his right, the parachutist far off on the left.
	{60, "demo_boss_run_start"},
	// Punched at frame 60, the bunny has shattered: its pieces falling outwards.
	{90, "demo_boss_run_bunny_shattering"},
	// Its pieces lying on the floor: Tovik punched from beyond the reach of its head, so it lies on.
	{200, "demo_boss_run_bunny_shattered"},
	// The pieces standing up again, and the parachutist on its last link.
	{300, "demo_boss_run_bunny_reforming"},
	// Tovik on his way to the parachutist at its stop, the light over it off: black sky above.
	{440, "demo_boss_run_light_off"},
	// Tovik within 2 m of the parachutist: its event's block has switched the light on, whose red
	// corona glows over the stop.
	{500, "demo_boss_run_light_on"},
};
// A frame looked at without a golden: the bunny stands again.
constexpr u32 kuReformedFrame = 340;
} // namespace

// Headless, virtual time, "Menu.LoadNamedEpisode DemoBoss" and Input/boss.txt: the level loads
// without a line in the load log, every line of the script reads, the pictures match their goldens,
// the bunny's body gives way to its lying pieces and comes back, the parachutist's walk along its
// gamescene shows, and the light's corona glows over its stop once Tovik has walked up to it.
TEST(DemoBossRun, TheBunnyShattersAndReformsAndTheParachutistSwitchesTheLightOn)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/boss.txt";
	ASSERT_NE(Test_ReadFile(xScript), "") << xScript;
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	std::vector<std::string> axArgs = {"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode DemoBoss",
									   "--frames", "501", "--input", xScript};
	Test_AddScreenshots(axArgs, xDir, kaxShots);
	const std::string xReformed = xDir + "/reformed.png";
	axArgs.insert(axArgs.end(), {"--screenshot", std::to_string(kuReformedFrame) + ":" + xReformed});
	const Test_ProgramResult x = Test_RunVandrels(axArgs);
	ASSERT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_NE(Test_FilesOpened(x).find("Opening envs\\DemoBoss.wii"), std::string::npos) << x.m_xStderr;
	EXPECT_NE(x.m_xStderr.find("Finished\n"), std::string::npos);
	EXPECT_EQ(x.m_xStderr.find("Input script"), std::string::npos) << "every line of the script reads";
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	const std::vector<Test_Picture> axFrames = Test_CheckScreenshots(xDir, kaxShots);
	ASSERT_EQ(axFrames.size(), kaxShots.size());
	Test_Picture xReformedFrame;
	ASSERT_TRUE(Test_ReadPNG(xReformed, xReformedFrame)) << xReformed;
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
}
