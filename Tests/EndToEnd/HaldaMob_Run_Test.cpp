// The executable on Halda's mob level with her input script: the level's stand-ins load, her shout
// recruits the two townsfolk ahead of her with the bullhorn drawn, the console recruits the
// transitional one, she orders the mob at the enemy she locks, sets Tillow down in the set-down
// trigger (the view becoming his first-person camera), and picks him up when he crawls into the
// pick-up trigger (the view back behind her).
#include <gtest/gtest.h>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"

namespace
{
// The walkers' beige (Halda, the townsfolk and the enemy) and the ground's green (the carried figure).
bool Beige_HaldaMobRun(const u8* puc)
{
	return puc[0] > 150 && puc[1] > 140 && puc[2] > 110 && puc[0] < puc[1] + 40 && puc[1] < puc[0] + 40;
}
bool Green_HaldaMobRun(const u8* puc) { return puc[1] > 100 && puc[1] > puc[0] + 50 && puc[1] > puc[2] + 50; }

const std::vector<Test_Shot> kaxShots_HaldaMobRun = {
	// Halda from behind after her shout: the bullhorn out at her raised hand, the townsfolk ahead.
	{130, "halda_mob_run_bullhorn_out"},
	// Tillow set down in front of her: the view from his head, low over the floor, the enemy ahead.
	{400, "halda_mob_run_tillow_set_down"},
	// Crawling on towards the pick-up trigger, the enemy nearer.
	{450, "halda_mob_run_tillow_crawling"},
	// Picked up again: Halda from behind, the figure on her back.
	{580, "halda_mob_run_carried_again"},
};
} // namespace

// Headless, virtual time, "Menu.LoadNamedEpisode DemoMob", Input/halda.txt and the console line
// "Halda.ActivateTransitionalMobMembers 1" at frame 150: the level loads without a line in the load
// log, the console variable is taken, and the four pictures match their goldens. The console's line
// for the transitional townsman goes to its scroll-back, which a headless run does not print; it,
// the message trace of the set-down and pick-up, the transition save and load, the shake and the
// bubble are checked in process (Vand_HaldaMob, Vand_HaldaSetDown, Vand_GameCamera_Run, Vand_PlayerBubble).
TEST(HaldaMobRun, SheRecruitsOrdersSetsTillowDownAndPicksHimUp)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/halda.txt";
	ASSERT_NE(Test_ReadFile(xScript), "") << xScript;
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	std::vector<std::string> axArgs = {"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode DemoMob",
									   "--exec-at", "150:Halda.ActivateTransitionalMobMembers 1",
									   "--exec-at", "151:Halda.ActivateTransitionalMobMembers",
									   "--frames", "600", "--input", xScript};
	Test_AddScreenshots(axArgs, xDir, kaxShots_HaldaMobRun);
	const Test_ProgramResult x = Test_RunVandrels(axArgs);
	ASSERT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_EQ(x.m_xStdout, "Halda.ActivateTransitionalMobMembers: false\n") << "set, and cleared by her next update";
	EXPECT_NE(Test_FilesOpened(x).find("Opening envs\\DemoMob.wii"), std::string::npos) << x.m_xStderr;
	EXPECT_NE(x.m_xStderr.find("Finished\n"), std::string::npos);
	EXPECT_EQ(x.m_xStderr.find("Input script"), std::string::npos) << "every line of the script reads";
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	const std::vector<Test_Picture> axFrames = Test_CheckScreenshots(xDir, kaxShots_HaldaMobRun);
	// Behind Halda: her legs below the middle and the figure on her back; from Tillow's head: the floor
	// there and the enemy's legs ahead, nearer once he has crawled.
	for (size_t i : {size_t(0), size_t(3)})
	{
		EXPECT_GT(Test_PixelShare(axFrames[i], 305, 340, 330, 400, Beige_HaldaMobRun), 0.3) << kaxShots_HaldaMobRun[i].m_szGolden << ": Halda";
		EXPECT_GT(Test_PixelShare(axFrames[i], 310, 260, 330, 325, Green_HaldaMobRun), 0.3) << kaxShots_HaldaMobRun[i].m_szGolden << ": the carried figure";
	}
	for (size_t i : {size_t(1), size_t(2)})
		EXPECT_LT(Test_PixelShare(axFrames[i], 305, 340, 330, 400, Beige_HaldaMobRun), 0.02) << kaxShots_HaldaMobRun[i].m_szGolden << ": no Halda";
	EXPECT_GT(Test_PixelShare(axFrames[1], 370, 100, 425, 235, Beige_HaldaMobRun), 0.4) << "the enemy ahead";
	EXPECT_LT(Test_PixelShare(axFrames[1], 405, 250, 490, 300, Beige_HaldaMobRun), 0.05) << "not yet near";
	EXPECT_GT(Test_PixelShare(axFrames[2], 405, 70, 490, 300, Beige_HaldaMobRun), 0.4) << "the enemy nearer";
}
