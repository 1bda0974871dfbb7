// The executable on the hand power's level with Wenn's input script: the level's stand-ins load, and
// the saxophone is seen drawn at Wenn's hand and held through the blast.
#include <gtest/gtest.h>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"

namespace
{
// The share of the box's pixels that are the ground's green (the saxophone is drawn in the ground's
// material, in front of the enemy's beige body and the black sky).
double GreenShare(const Test_Picture& rxFrame, u32 uLeft, u32 uTop, u32 uRight, u32 uBottom)
{
	u32 uGreen = 0;
	for (u32 y = uTop; y < uBottom; ++y)
		for (u32 x = uLeft; x < uRight; ++x)
		{
			const u8* puc = rxFrame.Pixel(x, y);
			uGreen += puc[1] > 120 && puc[1] > puc[0] + 60 && puc[1] > puc[2] + 60;
		}
	return double(uGreen) / double((uRight - uLeft) * (uBottom - uTop));
}

const struct
{
	u32 m_uFrame;
	const char* m_szGolden;
} kaxShots[] = {
	// Wenn from behind, the enemy ahead to his right: his saxophone away.
	{40, "wenn_hand_run_sax_away"},
	// Shaken once: the saxophone drawn at his hand. Shaken again: the blast, the saxophone held.
	{90, "wenn_hand_run_sax_drawn"},
	{112, "wenn_hand_run_sax_blast"},
};
} // namespace

// Headless, virtual time, "Menu.LoadNamedEpisode DemoHand" and Input/wenn.txt: the level with Wenn, his
// stand-ins (the saxophone and necklace known by hash), the enemy, the hand power and its snap point
// loads without a line in the load log; the first shake draws the saxophone at his hand and the second
// blasts with it. The enemy's stun is checked in process (Vand_WennLevel).
TEST(WennHandRun, TheSaxophoneIsDrawnAndBlowsOnTheHandPowersLevel)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/wenn.txt";
	ASSERT_NE(Test_ReadFile(xScript), "") << xScript;
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	std::vector<std::string> axArgs = {"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode DemoHand",
									   "--frames", "120", "--input", xScript};
	for (const auto& rxShot : kaxShots)
	{
		axArgs.push_back("--screenshot");
		axArgs.push_back(std::to_string(rxShot.m_uFrame) + ":" + xDir + "/" + rxShot.m_szGolden + ".png");
	}
	const Test_ProgramResult x = Test_RunVandrels(axArgs);
	ASSERT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_NE(x.m_xStderr.find("Opening envs\\DemoHand.wii"), std::string::npos) << x.m_xStderr;
	EXPECT_NE(x.m_xStderr.find("Finished\n"), std::string::npos);
	EXPECT_EQ(x.m_xStderr.find("Input script"), std::string::npos) << "every line of the script reads";
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	Test_Picture axFrames[std::size(kaxShots)];
	for (size_t i = 0; i < std::size(kaxShots); ++i)
	{
		ASSERT_TRUE(Test_ReadPNG(xDir + "/" + kaxShots[i].m_szGolden + ".png", axFrames[i])) << kaxShots[i].m_uFrame;
		EXPECT_TRUE(Test_MatchesGolden(kaxShots[i].m_szGolden, axFrames[i]));
	}
	// Above and at Wenn's hand, where the saxophone rises against the enemy and the sky.
	EXPECT_LT(GreenShare(axFrames[0], 366, 226, 392, 272), 0.02) << "no saxophone before the shake";
	EXPECT_GT(GreenShare(axFrames[1], 366, 226, 392, 272), 0.15) << "the saxophone drawn";
	EXPECT_GT(GreenShare(axFrames[2], 366, 226, 392, 272), 0.15) << "the saxophone held through the blast";
}
