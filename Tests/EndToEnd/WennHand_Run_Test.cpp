// The executable on the hand power's level with Wenn's input script: the level's stand-ins load, the
// saxophone is seen drawn at Wenn's hand and held through the blast, Wenn uses the hand port and the
// hand power starts for him, carries the crate to the snap point and hands control back to Wenn.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"

namespace
{
// The ground's green (the saxophone is drawn in the ground's material, in front of the enemy's beige
// body and the sky).
double GreenShare(const Test_Picture& rxFrame, u32 uLeft, u32 uTop, u32 uRight, u32 uBottom)
{
	return Test_PixelShare(rxFrame, uLeft, uTop, uRight, uBottom,
						   [](const u8* puc) { return puc[1] > 120 && puc[1] > puc[0] + 60 && puc[1] > puc[2] + 60; });
}
// The flick's red sparks and the lightning's amber discs.
bool Red(const u8* puc) { return puc[0] > 200 && puc[1] < 110 && puc[2] < 90; }
bool Amber(const u8* puc) { return puc[0] > 150 && puc[1] > 70 && puc[2] < 90 && puc[0] > puc[1] + 40; }
// The crate's greys (its texture's two palette entries, about (181, 169, 173) and (189, 181, 173)),
// bluer than the characters' creams and the walls' beige.
double CrateShare(const Test_Picture& rxFrame, u32 uLeft, u32 uTop, u32 uRight, u32 uBottom)
{
	return Test_PixelShare(rxFrame, uLeft, uTop, uRight, uBottom, [](const u8* puc) {
		return puc[0] > 170 && puc[0] < 200 && puc[1] > 160 && puc[1] < 195 && puc[2] > 160 && puc[0] < puc[2] + 20;
	});
}
// The walls' beige checks (their blue above 130, where the sky's warm south face near the horizon
// has about 120).
double WallShare(const Test_Picture& rxFrame, u32 uLeft, u32 uTop, u32 uRight, u32 uBottom)
{
	return Test_PixelShare(rxFrame, uLeft, uTop, uRight, uBottom, [](const u8* puc) {
		return puc[0] > 170 && puc[1] > 150 && puc[2] > 130 && std::abs(int(puc[0]) - int(puc[1])) < 45 && puc[2] < puc[0];
	});
}

const std::vector<Test_Shot> kaxShots_WennHandRun = {
	// Wenn from behind, the enemy ahead to his right: his saxophone away.
	{40, "wenn_hand_run_sax_away"},
	// Shaken once: the saxophone drawn at his hand. Shaken again: the blast, the saxophone held.
	{90, "wenn_hand_run_sax_drawn"},
	{112, "wenn_hand_run_sax_blast"},
	// He has used the port: the hand's camera frames the hand from beyond it, looking back over the
	// hall's near wall, Wenn on the port to the right and the crate at the foot of the picture.
	{230, "wenn_hand_run_port_used"},
	// The hand has carried the crate over the snap point (the hand 3 m up, the crate held at it).
	{340, "wenn_hand_run_crate_carried"},
	// Let go: the crate settled on the snap point, the empty hand above it.
	{370, "wenn_hand_run_crate_snapped"},
	// The flick (granted as he stepped onto the port): the fingers flung out and the red sparks
	// bursting where the hand points, beside the bystander, behind the crate.
	{390, "wenn_hand_run_flick"},
	// The lightning: its bolt of sparks from under the palm down to the ground, the flick's last sparks
	// fading.
	{420, "wenn_hand_run_lightning"},
	// The power left: the game camera behind Wenn again, turned as the hand's was, and he walks on
	// towards the near wall.
	{500, "wenn_hand_run_wenn_again"},
};
} // namespace

// Headless, virtual time, "Menu.LoadNamedEpisode DemoHand" and Input/wenn.txt: the level with Wenn, his
// stand-ins (the saxophone and necklace known by hash), the enemy, the hand power, its snap point, the
// crate and the companion Jorv, who follows Wenn throughout, loads without a line in the load log; the first shake draws the saxophone at his hand and
// the second blasts with it. A uses the hand port beside him: he walks onto it and the hand power
// starts for him; he stands on it while the stick steers the hand over the crate, B held picks it up and carries it over the snap point, letting go drops it there,
// a flick of the remote flicks and a flick of the nunchuk strikes with lightning (the upgrades his
// step onto the port granted through the game server), and A leaves the power, after which the stick
// walks Wenn again. The enemy's stun, the snap and the
// message trace are checked in process (Vand_WennLevel, Vand_ClientHandOfZantor, Vand_SnapToPoint).
TEST(WennHandRun, TheSaxophoneBlowsAndTheHandCarriesTheCrateToTheSnapPoint)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/wenn.txt";
	ASSERT_NE(Test_ReadFile(xScript), "") << xScript;
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	Test_ProgramResult x;
	// The new powers' interrupt page, which the upgrades would open over the game, is kept off.
	const std::vector<Test_Picture> axFrames = Test_RunLevelWithScript(xDir, "DemoHand", xScript, 510, kaxShots_WennHandRun, x,
																	   {"--exec-at", "2:HUD.Global.DisableInterruptScreens 1"});
	ASSERT_EQ(axFrames.size(), kaxShots_WennHandRun.size());
	EXPECT_NE(Test_FilesOpened(x).find("Opening envs\\DemoHand.wii"), std::string::npos) << x.m_xStderr;
	// Above and at Wenn's hand, where the saxophone rises against the enemy and the sky.
	EXPECT_LT(GreenShare(axFrames[0], 366, 226, 392, 272), 0.02) << "no saxophone before the shake";
	EXPECT_GT(GreenShare(axFrames[1], 366, 226, 392, 272), 0.15) << "the saxophone drawn";
	EXPECT_GT(GreenShare(axFrames[2], 366, 226, 392, 272), 0.15) << "the saxophone held through the blast";
	// The hand's camera (the level's hand volume, which the hand claims for Wenn) from the port's use
	// until he leaves the power: the near wall across the top, where the game camera saw the sky.
	EXPECT_LT(WallShare(axFrames[2], 120, 90, 330, 130), 0.02) << "the game camera before (left of the blast's glow over the sky)";
	for (size_t i : {size_t(3), size_t(4), size_t(5)})
		EXPECT_GT(WallShare(axFrames[i], 120, 90, 460, 130), 0.9) << "the hand's camera at frame " << kaxShots_WennHandRun[i].m_uFrame;
	// The crate: at the foot of the picture, up at the hand over the snap point, then down on it.
	EXPECT_GT(CrateShare(axFrames[3], 285, 400, 355, 470), 0.1) << "the crate where it lies";
	EXPECT_GT(CrateShare(axFrames[4], 285, 180, 355, 260), 0.3) << "the crate carried";
	EXPECT_LT(CrateShare(axFrames[4], 290, 290, 350, 360) + CrateShare(axFrames[4], 285, 400, 355, 470), 0.02);
	EXPECT_LT(CrateShare(axFrames[5], 285, 180, 355, 260), 0.02);
	EXPECT_GT(CrateShare(axFrames[5], 290, 290, 350, 360), 0.3) << "the crate on the snap point";
	// The attacks round the bystander (the hand's camera): the flick's red sparks, then the lightning's
	// bolt, its discs drawn from red to amber, and neither once the power is left.
	EXPECT_GT(Test_PixelShare(axFrames[6], 260, 250, 360, 470, Red), 0.02) << "the flick's sparks";
	EXPECT_LT(Test_PixelShare(axFrames[5], 260, 250, 360, 470, Red), 0.001) << "none before the flick";
	EXPECT_GT(Test_PixelShare(axFrames[7], 260, 250, 360, 470, Amber), 0.1) << "the lightning's bolt";
	EXPECT_LT(Test_PixelShare(axFrames[6], 260, 250, 360, 470, Amber), 0.02) << "no bolt with the flick";
	// Then the game camera, behind Wenn walking on, has the near wall ahead and no crate in view.
	EXPECT_GT(WallShare(axFrames[8], 20, 120, 500, 210), 0.9) << "the near wall ahead";
	EXPECT_LT(CrateShare(axFrames[8], 0, 0, 640, 430), 0.01) << "no crate (the port, of its grey, at the foot)";
}
