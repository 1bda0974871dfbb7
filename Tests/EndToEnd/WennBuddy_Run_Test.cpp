// The executable on the hand power's level with Wenn's loop: Jorv, the companion the AI drives there,
// stands beside Wenn's start with his slingshot away, follows him out towards the enemy guarding its
// zone by the yard, stops at his distance from Wenn, draws his slingshot at the enemy and holds it out,
// shooting, as Wenn walks back.
#include <gtest/gtest.h>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"

namespace
{
// The slingshot's green (it is drawn in the ground's material), against the hall's wall and the dark
// beyond the floor.
bool SlingshotGreen(const u8* puc) { return puc[1] > 120 && puc[1] > puc[0] + 60 && puc[1] > puc[2] + 60; }
// The walkers' beige.
bool Beige(const u8* puc)
{
	return puc[0] > 150 && puc[1] > 140 && puc[2] > 110 && puc[0] < puc[1] + 40 && puc[1] < puc[0] + 40;
}

const std::vector<Test_Shot> kaxShots_WennBuddyRun = {
	// Wenn from behind at his start, Jorv on his left with his arm out and no slingshot.
	{40, "wenn_buddy_run_start"},
	// Wenn has run out north-east and curved round to face back west: Jorv stands at his distance
	// from him, his slingshot (the small green fork) out at his hand, aimed at the enemy behind Wenn.
	{400, "wenn_buddy_run_slingshot_drawn"},
	// Wenn walks back towards his start; Jorv, on the left, holds the slingshot out at the enemy.
	{620, "wenn_buddy_run_slingshot_held"},
};
} // namespace

// Headless, virtual time, "Menu.LoadNamedEpisode DemoHand" and Input/buddy.txt: the level with the
// companion Jorv (an NPC of character type 2 under the companion's manager) and the guarding enemy
// loads without a line in the load log; the three pictures match their goldens, Jorv seen beside
// Wenn's start without the slingshot, then with it drawn at his hand at his distance from Wenn and
// still out as Wenn walks back. The slingshot's state machine is checked in process (Vand_BuddyClient).
TEST(WennBuddyRun, TheCompanionFollowsWennAndDrawsHisSlingshotAtTheEnemy)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/buddy.txt";
	ASSERT_NE(Test_ReadFile(xScript), "") << xScript;
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	Test_ProgramResult x;
	const std::vector<Test_Picture> axFrames = Test_RunLevelWithScript(xDir, "DemoHand", xScript, 630, kaxShots_WennBuddyRun, x);
	ASSERT_EQ(axFrames.size(), kaxShots_WennBuddyRun.size());
	EXPECT_NE(Test_FilesOpened(x).find("Opening envs\\DemoHand.wii"), std::string::npos) << x.m_xStderr;
	// Jorv's body in each picture: at the left edge beside Wenn, then 7 m off left of Wenn, then on the
	// left as Wenn walks back.
	EXPECT_GT(Test_PixelShare(axFrames[0], 40, 240, 75, 330, Beige), 0.5) << "Jorv beside Wenn's start";
	EXPECT_GT(Test_PixelShare(axFrames[1], 199, 245, 219, 305, Beige), 0.5) << "Jorv at his distance";
	EXPECT_GT(Test_PixelShare(axFrames[2], 135, 245, 165, 330, Beige), 0.5) << "Jorv as Wenn walks back";
	// The slingshot at his raised hand: none at the start, then out.
	EXPECT_LT(Test_PixelShare(axFrames[0], 0, 240, 30, 275, SlingshotGreen), 0.01) << "no slingshot at the start";
	EXPECT_GT(Test_PixelShare(axFrames[1], 176, 242, 186, 268, SlingshotGreen), 0.05) << "the slingshot drawn";
	EXPECT_GT(Test_PixelShare(axFrames[2], 96, 248, 108, 282, SlingshotGreen), 0.1) << "the slingshot held out";
}
