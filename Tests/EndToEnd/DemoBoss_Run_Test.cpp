// The executable on the bosses' test level with Tovik's script: the bunny stands beside his way, the
// parachutist walks its gamescene from the room's far left corner to its stop ahead of him, and he
// walks up to it.
#include <gtest/gtest.h>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"

namespace
{
// The walkers' beige (Tovik, the bunny and the parachutist).
bool Beige(const u8* puc)
{
	return puc[0] > 150 && puc[1] > 140 && puc[2] > 110 && puc[0] < puc[1] + 40 && puc[1] < puc[0] + 40;
}

const std::vector<Test_Shot> kaxShots = {
	// The level at its start: the bunny ahead of Tovik on his right, the parachutist far off on the left.
	{60, "demo_boss_run_start"},
	// The parachutist on its last link, nearer and left of Tovik, the post beside its stop.
	{300, "demo_boss_run_parachutist_walking"},
	// Tovik walked up beside the parachutist at its stop.
	{460, "demo_boss_run_at_the_parachutist"},
};
} // namespace

// Headless, virtual time, "Menu.LoadNamedEpisode DemoBoss" and Input/boss.txt: the level loads
// without a line in the load log, every line of the script reads, the pictures match their goldens,
// and the parachutist's walk along its gamescene shows: far left at the start, near Tovik's line later.
TEST(DemoBossRun, TheParachutistWalksItsGamesceneAndTovikWalksUpToIt)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/boss.txt";
	ASSERT_NE(Test_ReadFile(xScript), "") << xScript;
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	std::vector<std::string> axArgs = {"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode DemoBoss",
									   "--frames", "461", "--input", xScript};
	Test_AddScreenshots(axArgs, xDir, kaxShots);
	const Test_ProgramResult x = Test_RunVandrels(axArgs);
	ASSERT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_NE(Test_FilesOpened(x).find("Opening envs\\DemoBoss.wii"), std::string::npos) << x.m_xStderr;
	EXPECT_NE(x.m_xStderr.find("Finished\n"), std::string::npos);
	EXPECT_EQ(x.m_xStderr.find("Input script"), std::string::npos) << "every line of the script reads";
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	const std::vector<Test_Picture> axFrames = Test_CheckScreenshots(xDir, kaxShots);
	// Below the far wall's line (whose checker is beige too): the bunny right of Tovik; the parachutist
	// not yet near him at the start, on its last link left of him later, and at its stop
	// beside him at the end.
	EXPECT_GT(Test_PixelShare(axFrames[0], 388, 320, 420, 360, Beige), 0.8) << "the bunny";
	EXPECT_GT(Test_PixelShare(axFrames[1], 388, 320, 420, 360, Beige), 0.8) << "the bunny, standing still";
	EXPECT_LT(Test_PixelShare(axFrames[0], 228, 320, 258, 340, Beige), 0.05) << "not yet on its last link";
	EXPECT_GT(Test_PixelShare(axFrames[1], 228, 318, 258, 340, Beige), 0.25) << "the parachutist on its last link";
	EXPECT_LT(Test_PixelShare(axFrames[0], 208, 340, 224, 380, Beige), 0.05) << "not yet at its stop";
	EXPECT_GT(Test_PixelShare(axFrames[2], 208, 340, 224, 380, Beige), 0.4) << "the parachutist at its stop beside Tovik";
}
