// The executable on the demo level with an input script of its own: "Welcome" greets Tovik at the
// start; he walks to the ramp, where "Ramp" shows at its foot and the camera takes the ramp room's
// fixed angle; at its top the level starts again, with him back at start point 0 and "Welcome" again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RunProgram.h"

namespace
{
// Remote 0 with its nunchuk: once "Demo level" is about to go, full stick right turns Tovik east and
// is let go, leaving the camera looking a little right of +Z; forward then walks him along that line
// to the ramp's foot and, under the ramp room's camera, up the ramp. The stick is let go while the
// level loads again, so that he stands at his start point. Frames are the main loop's, 60 a second.
constexpr const char* kszScript_DemoRampRun = "0    0  on\n"
								  "180  0  stick=1,0\n"
								  "195  0  stick=0,0\n"
								  "270  0  stick=0,1\n"
								  "476  0  stick=0,0\n";

const std::vector<Test_Shot> kaxShots_DemoRampRun = {
	// Tovik at start point 0 seen from behind, "Welcome" shown.
	{60, "demo_ramp_run_welcome"},
	// At the ramp's foot: "Ramp" shown, the camera behind, right of and above him.
	{430, "demo_ramp_run_ramp"},
	// Near the top, under the same fixed angle.
	{465, "demo_ramp_run_fixed_angle"},
	// The level started again: Tovik back at start point 0, "Welcome" again.
	{500, "demo_ramp_run_started_again"},
};

// The share of the box's pixels that differ between the two frames by more than a few levels.
double ChangedShare(const Test_Picture& rxA, const Test_Picture& rxB, u32 uLeft, u32 uTop, u32 uRight, u32 uBottom)
{
	return Test_PixelShare(rxA, uLeft, uTop, uRight, uBottom, [&](const u8* puc) {
		const u8* pucB = rxB.m_xRGB.data() + (puc - rxA.m_xRGB.data());
		for (size_t c = 0; c < 3; ++c)
			if (std::abs(int(puc[c]) - int(pucB[c])) > 8)
				return true;
		return false;
	});
}

size_t Count_DemoRampRun(const std::string& rxText, const std::string& rxWhat)
{
	size_t uCount = 0;
	for (size_t uAt = rxText.find(rxWhat); uAt != std::string::npos; uAt = rxText.find(rxWhat, uAt + 1))
		++uCount;
	return uCount;
}
} // namespace

// Headless, virtual time, "Menu.LoadNamedEpisode Demo" and the script above: the level loads twice
// (the transition at the ramp's top starts it again) without a line in the load log. The debug
// messages are white at x 100, a line of 20 pixels each: "Welcome" reaches x 170, "Ramp" x 140.
TEST(DemoRampRun, TovikClimbsTheRampUnderItsCameraAndTheLevelStartsAgain)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const std::string xScript = xDir + "/ramp.txt";
	std::ofstream(xScript) << kszScript_DemoRampRun;
	Test_ProgramResult x;
	const std::vector<Test_Picture> axFrames = Test_RunLevelWithScript(xDir, "Demo", xScript, 510, kaxShots_DemoRampRun, x);
	ASSERT_EQ(axFrames.size(), kaxShots_DemoRampRun.size());
	EXPECT_EQ(Count_DemoRampRun(Test_FilesOpened(x), "Opening envs\\Demo.wii"), 2u) << "the level started, then started again";
	// The messages' lines: "Welcome" at the start and after the new start, "Ramp" (shorter) on the ramp.
	const auto Text = [](const Test_Picture& rx, u32 uRight) { return Test_CountBrightPixels(rx, 95, 115, uRight, 225, 200); };
	for (size_t i : {size_t(0), size_t(3)})
	{
		EXPECT_GT(Text(axFrames[i], 245), 150u) << "\"Welcome\" at frame " << kaxShots_DemoRampRun[i].m_uFrame;
		EXPECT_GT(Text(axFrames[i], 245) - Text(axFrames[i], 140), 50u) << "its end at frame " << kaxShots_DemoRampRun[i].m_uFrame;
	}
	for (size_t i : {size_t(1), size_t(2)})
	{
		EXPECT_GT(Text(axFrames[i], 140), 60u) << "\"Ramp\" at frame " << kaxShots_DemoRampRun[i].m_uFrame;
		EXPECT_EQ(Text(axFrames[i], 245) - Text(axFrames[i], 140), 0u) << "nothing right of it at frame " << kaxShots_DemoRampRun[i].m_uFrame;
	}
	// Started again, Tovik stands where he stood at the start, the game camera behind him as then: the
	// hall's floor right of him and of his companion (who walks up to him again) lies where it lay
	// (his idle sway and the fountain aside).
	EXPECT_LT(ChangedShare(axFrames[0], axFrames[3], 440, 300, 580, 420), 0.02) << "Tovik at start point 0";
	// The ramp's camera: Tovik seen from above, against the ramp's floor in place of the sky.
	EXPECT_GT(ChangedShare(axFrames[0], axFrames[2], 280, 230, 360, 420), 0.3) << "a view of its own";
}

namespace
{
// Forward for 3 s from the start: Tovik runs past the ramp's side and off the floor's far edge, and
// the stick is let go while he falls.
constexpr const char* kszFallScript = "0    0  on stick=0,1\n"
									  "180  0  stick=0,0\n";

const std::vector<Test_Shot> kaxFallShots = {
	// Falling below the floor: the camera looks at the level's underside, no floor in sight.
	{250, "demo_fall_run_falling"},
	// Come back at his last safe place on the floor, by the ramp's foot.
	{450, "demo_fall_run_back"},
};

// The share of the lower half's pixels that are the floor's bright green checks.
double FloorShare(const Test_Picture& rxPicture)
{
	return Test_PixelShare(rxPicture, 0, 240, 640, 480, [](const u8* puc) { return puc[1] > 150 && puc[0] < 120 && puc[2] < 120; });
}
} // namespace

// Headless, virtual time, "Menu.LoadNamedEpisode Demo" and the fall script: 5 m below the floor the
// level's fall volume takes Tovik, and he comes back on the floor, without a line in the load log.
TEST(DemoRampRun, TovikFallingOffTheFloorsEdgeComesBackOnTheFloor)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const std::string xScript = xDir + "/fall.txt";
	std::ofstream(xScript) << kszFallScript;
	Test_ProgramResult x;
	const std::vector<Test_Picture> axFrames = Test_RunLevelWithScript(xDir, "Demo", xScript, 460, kaxFallShots, x);
	ASSERT_EQ(axFrames.size(), kaxFallShots.size());
	EXPECT_LT(FloorShare(axFrames[0]), 0.01) << "falling: no floor below the camera";
	EXPECT_GT(FloorShare(axFrames[1]), 0.2) << "back on the floor";
}
