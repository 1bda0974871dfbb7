// The executable on the arena level with Jorv's script: the Grumbol boss patrols its zone ahead of him
// until he stops in its sight, fires a laser volley at him, and stands stomping short of him; two
// slingshot stones open its armed flap, he uses the switch that comes out of it, and the flap is
// destroyed with its burst while the HUD's boss bar drops by a third. The laser's generated tone is in
// the run's WAV in the frames of the volley only. A second script takes Jorv to the arena's near left
// corner, where the stubborn ape fetches a barrel from its pile and throws it at him.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/AX/Host_AudioSink.h"
#include "Tests/Support/Test_DemoDiscSound.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_Sound.h"

namespace
{
// The laser's end effect sounds a 1500 Hz tone of the level.
constexpr f32 kfLaserTone = 1500.0f;

// The HUD's boss bar fill, and its row on the screen.
bool BarRed(const u8* puc) { return puc[0] > 180 && puc[1] < 110 && puc[2] < 100; }
constexpr u32 kuBarTop = 104, kuBarBottom = 112;
// The boss's stone checker (pale green and white), the flaps' and the laser's red as the game's look
// draws it (a purple), and the burst of a destroyed flap (yellow discs).
bool Stone(const u8* puc)
{
	return (puc[0] > 235 && puc[1] > 235 && puc[2] > 235) || (puc[0] > 130 && puc[0] < 175 && puc[1] > 200 && puc[2] > 150 && puc[2] < 200);
}
bool Purple(const u8* puc) { return puc[0] > 110 && puc[2] > 110 && puc[1] + 30 < puc[0] && puc[1] + 30 < puc[2]; }
bool Yellow_DemoArenaRun(const u8* puc) { return puc[0] > 200 && puc[1] > 180 && puc[2] < 120; }

const std::vector<Test_Shot> kaxShots = {
	// The boss walking its zone ahead of Jorv, its back to him, before it sees him.
	{200, "demo_arena_run_patrolling"},
	// A laser of its volley on its way from its eye to Jorv.
	{497, "demo_arena_run_volley"},
	// Its front flap open after two stones, tipped forward, the switch out of it.
	{700, "demo_arena_run_flap_open"},
	// The switch used to its end: the flap gone in its burst, the bar dropping.
	{930, "demo_arena_run_flap_destroyed"},
	// The boss run off to its other zone, the bar settled at two thirds. From frame 950 the bar is the
	// ape's: of two bosses in the list of non-player characters the later one fills it.
	{945, "demo_arena_run_one_flap_down"},
};

// The ape's green checker, and a barrel (the walls' pale stone) where nothing pale stands.
bool Green(const u8* puc) { return puc[1] > 150 && puc[0] < 150 && puc[2] < 100; }
bool Pale(const u8* puc) { return puc[0] > 150 && puc[1] > 150 && puc[2] > 140 && puc[0] < puc[1] + 60 && puc[1] < puc[0] + 60; }

const std::vector<Test_Shot> kaxApeShots = {
	// The ape walking away to its pile, seen from behind Jorv.
	{400, "demo_arena_ape_to_pile"},
	// The ape walking back to its throwing point with a barrel in its hand.
	{740, "demo_arena_ape_carrying"},
	// The barrel in flight over Jorv, thrown from the ape's raised hand.
	{846, "demo_arena_ape_throw"},
};

f32 LaserToneIn(const std::vector<f32>& afLeft, u32 uFirst, u32 uEnd)
{
	const size_t uPerFrame = HOST_AUDIO_RATE / 60;
	return Test_ToneAmplitude(afLeft, kfLaserTone, uFirst * uPerFrame, (uEnd - uFirst) * uPerFrame);
}
} // namespace

// Headless, virtual time, "Menu.LoadNamedEpisode DemoArena" and Input/arena.txt: the level loads without
// a line in the load log, every line of the script reads, the pictures match their goldens, and what
// each shows is where it belongs; the laser's tone sounds while the volley flies and not before or after.
TEST(DemoArenaRun, TheGrumbolFiresAVolleyAndLosesItsFirstFlapToTwoStonesAndItsSwitch)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/arena.txt";
	ASSERT_NE(Test_ReadFile(xScript), "") << xScript;
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	std::vector<std::string> axArgs = {"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode DemoArena", "--frames", "946",
									   "--input", xScript, "--audio-out", xDir + "/run.wav"};
	Test_AddScreenshots(axArgs, xDir, kaxShots);
	const Test_ProgramResult x = Test_RunVandrels(axArgs);
	ASSERT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_NE(Test_FilesOpened(x).find("Opening envs\\DemoArena.wii"), std::string::npos) << x.m_xStderr;
	EXPECT_EQ(x.m_xStderr.find("Input script"), std::string::npos) << "every line of the script reads";
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	const std::vector<Test_Picture> axFrames = Test_CheckScreenshots(xDir, kaxShots);
	ASSERT_EQ(axFrames.size(), kaxShots.size());
	const Test_Picture &rxPatrol = axFrames[0], &rxVolley = axFrames[1], &rxOpen = axFrames[2], &rxDestroyed = axFrames[3],
					   &rxSettled = axFrames[4];

	EXPECT_GT(Test_PixelShare(rxPatrol, 376, 130, 394, 230, Stone), 0.3) << "the boss ahead";
	// The laser between the boss's head and Jorv, where nothing of that colour stands before the volley.
	EXPECT_GT(Test_PixelShare(rxVolley, 342, 187, 378, 229, Purple), 0.1) << "a laser in flight";
	EXPECT_LT(Test_PixelShare(rxPatrol, 342, 187, 378, 229, Purple), 0.01);
	EXPECT_GT(Test_PixelShare(rxDestroyed, 274, 331, 366, 404, Yellow_DemoArenaRun), 0.05) << "the destroyed flap's burst";
	EXPECT_LT(Test_PixelShare(rxOpen, 274, 331, 366, 404, Yellow_DemoArenaRun), 0.01);
	// The boss bar: whole (three flaps) until the flap goes, then two thirds of its 200 pixels from x 222.
	for (const Test_Picture* pxFrame : {&rxPatrol, &rxVolley, &rxOpen})
		EXPECT_GT(Test_PixelShare(*pxFrame, 404, kuBarTop, 420, kuBarBottom, BarRed), 0.9) << "three flaps";
	EXPECT_GT(Test_PixelShare(rxSettled, 226, kuBarTop, 345, kuBarBottom, BarRed), 0.9) << "two flaps left";
	EXPECT_LT(Test_PixelShare(rxSettled, 362, kuBarTop, 420, kuBarBottom, BarRed), 0.05) << "one flap destroyed";
	EXPECT_LT(Test_PixelShare(rxDestroyed, 362, kuBarTop, 420, kuBarBottom, BarRed), 0.05) << "dropping already";

	const std::vector<f32> afLeft = Test_WavLeft(Test_ReadFile(xDir + "/run.wav"));
	ASSERT_GE(afLeft.size(), size_t(946 * HOST_AUDIO_RATE / 60));
	EXPECT_LT(LaserToneIn(afLeft, 200, 440), 0.005f) << "patrolling: no laser";
	EXPECT_GT(LaserToneIn(afLeft, 460, 560), 0.03f) << "the volley";
	EXPECT_LT(LaserToneIn(afLeft, 600, 945), 0.005f) << "stomping, the flap open and destroyed: no laser";
}

// Headless, virtual time, "Menu.LoadNamedEpisode DemoArena" and Input/arena_ape.txt: the ape, idle until
// Jorv stops in its sight, walks to its pile (message 79 and the gamescene's walk to a node), takes a
// barrel, carries it back and throws it at him; the pictures match their goldens and each shows the
// ape or its barrel where it belongs.
TEST(DemoArenaRun, TheApeFetchesABarrelFromItsPileAndThrowsItAtJorv)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/arena_ape.txt";
	ASSERT_NE(Test_ReadFile(xScript), "") << xScript;
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	std::vector<std::string> axArgs = {"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode DemoArena", "--frames", "847",
									   "--input", xScript};
	Test_AddScreenshots(axArgs, xDir, kaxApeShots);
	const Test_ProgramResult x = Test_RunVandrels(axArgs);
	ASSERT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_EQ(x.m_xStderr.find("Input script"), std::string::npos) << "every line of the script reads";
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	const std::vector<Test_Picture> axFrames = Test_CheckScreenshots(xDir, kaxApeShots);
	ASSERT_EQ(axFrames.size(), kaxApeShots.size());
	const Test_Picture &rxToPile = axFrames[0], &rxCarrying = axFrames[1], &rxThrow = axFrames[2];

	// The ape's upper body against the sky in front of its pile, gone from there once it walks back.
	EXPECT_GT(Test_PixelShare(rxToPile, 355, 215, 415, 260, Green), 0.2) << "the ape at its pile";
	EXPECT_LT(Test_PixelShare(rxCarrying, 355, 215, 415, 260, Green), 0.01);
	// The barrel at the ape's hand on its way back, and not there before it has one.
	EXPECT_GT(Test_PixelShare(rxCarrying, 130, 282, 175, 330, Pale), 0.15) << "the barrel carried";
	EXPECT_LT(Test_PixelShare(rxToPile, 130, 282, 175, 330, Pale), 0.01);
	// The barrel in the sky over Jorv, where nothing stands before the throw.
	EXPECT_GT(Test_PixelShare(rxThrow, 315, 115, 400, 190, Pale), 0.2) << "the barrel in flight";
	EXPECT_LT(Test_PixelShare(rxCarrying, 315, 115, 400, 190, Pale), 0.01);
}
