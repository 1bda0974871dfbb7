// The executable on the demo level with an input script of its own: Tovik runs to the works off the
// hall's west side and pulls the lever; the door rises on its lift, the light over it comes on, and a
// jump then shows "Jump".
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RunProgram.h"

namespace
{
// Remote 0 with its nunchuk: full stick left turns Tovik west, then forward runs him on (the camera
// following) until he stops 1 m short of the lever's use origin; A uses the lever (his use move walks
// him there and pulls it); once the door is up, A jumps. Frames are the main loop's, 60 a second.
constexpr const char* kszScript_DemoLeverRun = "0    0  on\n"
								  "30   0  stick=-1,0\n"
								  "90   0  stick=0,1\n"
								  "320  0  stick=0,0\n"
								  "330  0  buttons=A\n"
								  "335  0  buttons=none\n"
								  "500  0  buttons=A\n"
								  "505  0  buttons=none\n";

const std::vector<Test_Shot> kaxShots_DemoLeverRun = {
	// Tovik stopped beside the lever, the door down ahead and the light off.
	{325, "demo_lever_run_before"},
	// At the lever: the handle tipping towards him, the light on the door.
	{355, "demo_lever_run_pull"},
	// The door risen 2.5 m, lit.
	{480, "demo_lever_run_door_open"},
	// The jump the lever armed: "Jump" shown.
	{520, "demo_lever_run_jump"},
};

// The mean of each channel over the box.
void Mean(const Test_Picture& rxFrame, u32 uLeft, u32 uTop, u32 uRight, u32 uBottom, double (&adMean)[3])
{
	double adSum[3] = {0, 0, 0};
	for (u32 y = uTop; y < uBottom; ++y)
		for (u32 x = uLeft; x < uRight; ++x)
			for (int c = 0; c < 3; ++c)
				adSum[c] += rxFrame.Pixel(x, y)[c];
	for (int c = 0; c < 3; ++c)
		adMean[c] = adSum[c] / double((uRight - uLeft) * (uBottom - uTop));
}
} // namespace

// Headless, virtual time, "Menu.LoadNamedEpisode Demo" and the script above: the level loads without a
// line in the load log; the lever's use fires its block, which starts the door's lift, switches on the
// advanced light and arms the jump's interaction trigger. The use's message trace and events are
// checked in process (Vand_InteractiveLevel).
TEST(DemoLeverRun, TovikPullsTheLeverAndTheDoorRisesUnderItsLight)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const std::string xScript = xDir + "/lever.txt";
	std::ofstream(xScript) << kszScript_DemoLeverRun;
	Test_ProgramResult x;
	const std::vector<Test_Picture> axFrames = Test_RunLevelWithScript(xDir, "Demo", xScript, 530, kaxShots_DemoLeverRun, x);
	ASSERT_EQ(axFrames.size(), kaxShots_DemoLeverRun.size());
	// The door's lower part, left of Tovik: the grey slab standing there before the use, the dark
	// ground beyond once it has risen.
	double adBefore[3], adOpen[3];
	Mean(axFrames[0], 120, 290, 190, 335, adBefore);
	Mean(axFrames[2], 120, 290, 190, 335, adOpen);
	EXPECT_GT(adBefore[0], 150.0) << "the door down";
	EXPECT_GT(adBefore[2], 150.0);
	EXPECT_LT(adOpen[0], 100.0) << "the door risen";
}

namespace
{
// Tovik run to the lever as above, but without using it; at 420 he walks back away from it.
constexpr const char* kszBubbleScript = "0    0  on\n"
										"30   0  stick=-1,0\n"
										"90   0  stick=0,1\n"
										"320  0  stick=0,0\n"
										"420  0  stick=0,-1\n";

const std::vector<Test_Shot> kaxBubbleShots = {
	// Short of the lever: no hint yet.
	{300, "demo_lever_bubble_none"},
	// Standing at it: the use hint's bubble over him, its three bubbles grown and the picture in the largest.
	{400, "demo_lever_bubble_shown"},
	// Walked away: the hint fades bubble by bubble, the two small ones gone, the largest with its picture last.
	{480, "demo_lever_bubble_fading"},
};

// The pixels of the use hint's picture (its orange discs) in the frame.
u32 HintPixels(const Test_Picture& rxFrame)
{
	u32 uCount = 0;
	for (u32 y = 0; y < rxFrame.m_uHeight; ++y)
		for (u32 x = 0; x < rxFrame.m_uWidth; ++x)
		{
			const u8* puc = rxFrame.Pixel(x, y);
			uCount += puc[0] > 200 && puc[1] > 140 && puc[1] < 225 && puc[2] < 120;
		}
	return uCount;
}
} // namespace

// Headless, virtual time, "Menu.LoadNamedEpisode Demo" and the script above: standing at the lever
// without pressing use, Tovik is given the use hint (picture 3), and the thought bubble's page draws it
// over him: nothing of the level's data asks for it but the lever he may use.
TEST(DemoLeverRun, StandingAtTheLeverShowsTheUseHintInAThoughtBubble)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const std::string xScript = xDir + "/bubble.txt";
	std::ofstream(xScript) << kszBubbleScript;
	Test_ProgramResult x;
	const std::vector<Test_Picture> axFrames = Test_RunLevelWithScript(xDir, "Demo", xScript, 485, kaxBubbleShots, x,
																	   {"--exec-at", "400:HUD.ThoughtBubble.TextureID"});
	EXPECT_EQ(x.m_xStdout, "HUD.ThoughtBubble.TextureID: 3\n");
	ASSERT_EQ(axFrames.size(), kaxBubbleShots.size());
	EXPECT_EQ(HintPixels(axFrames[0]), 0u) << "no hint short of the lever";
	EXPECT_GT(HintPixels(axFrames[1]), 100u) << "the hint's picture shown";
}
