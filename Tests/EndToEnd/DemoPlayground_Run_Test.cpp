// The executable on the demo level with an input script of its own: Tovik goes to the playground south
// of the works, where the turret launches stones at him, walks over the see-saw, is flung by the
// trampoline and is pushed along the west wall by the shover.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_StatsRow.h"

namespace
{
// Remote 0 with its nunchuk: full stick left turns Tovik west, forward runs him on into the works,
// left again turns him south; half stick walks him south into the playground (arming the turret as he
// crosses its north edge), up the see-saw's low end, over its pivot and off its far end, and over the
// trampoline, which flings him. Then right turns him west and forward runs him to the west wall, into
// the shover, which pushes him north along it once the stick is let go. Frames are the main loop's,
// 60 a second.
constexpr const char* kszScript_DemoPlaygroundRun = "0    0  on\n"
								  "30   0  stick=-1,0\n"
								  "90   0  stick=0,1\n"
								  "210  0  stick=-1,0\n"
								  "282  0  stick=0,0.75\n"
								  "975  0  stick=1,0\n"
								  "1023 0  stick=0,1\n"
								  "1185 0  stick=0,0\n";

const std::vector<Test_Shot> kaxShots_DemoPlaygroundRun = {
	// Walking up the see-saw's low north end, a stone's hit taken.
	{700, "demo_playground_run_seesaw_low_end"},
	// Past the pivot: the plank tipped the other way under him, another hit taken.
	{750, "demo_playground_run_seesaw_tipped"},
	// Flung high over the trampoline.
	{880, "demo_playground_run_flung"},
	// Pushed north along the west wall by the shover.
	{1240, "demo_playground_run_shoved"},
};
// The statistics' row 12 in each shot: his health as the stones take it.
const char* const kaszHealth[] = {"Player Health 88 / 100", "Player Health 81 / 100", "Player Health 81 / 100",
								  "Player Health 81 / 100"};
} // namespace

// Headless, virtual time, "Menu.LoadNamedEpisode Demo", the statistics on and the script above: the
// level loads without a line in the load log; the stones' hits take his health down on the statistics'
// row; the trampoline has him off the floor; each shot matches its golden.
TEST(DemoPlaygroundRun, StonesHitTovikAndHeRidesTheSeeSawTrampolineAndShover)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const std::string xScript = xDir + "/playground.txt";
	std::ofstream(xScript) << kszScript_DemoPlaygroundRun;
	Test_ProgramResult x;
	const std::vector<Test_Picture> axFrames =
		Test_RunLevelWithScript(xDir, "Demo", xScript, 1250, kaxShots_DemoPlaygroundRun, x, {"--exec-at", "2:Player.ShowStats 1"});
	ASSERT_EQ(axFrames.size(), kaxShots_DemoPlaygroundRun.size());
	for (size_t i = 0; i < axFrames.size(); ++i)
		EXPECT_TRUE(Test_StatsRowShows(axFrames[i], 12, kaszHealth[i])) << "frame " << kaxShots_DemoPlaygroundRun[i].m_uFrame;
	// Over the trampoline he is off the floor (row 24).
	EXPECT_TRUE(Test_StatsRowShows(axFrames[2], 24, "IsInContactWithFloor: False"));
}
