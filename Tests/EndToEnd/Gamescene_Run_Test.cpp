// The villager's gamescene in the executable, seen as a developer would: the debug-variable menu
// opened with "--exec DVS" and the disc's script "Input/gamescene.txt" turning on "AI.Render AI
// Behaviour States" and closing the menu, then turning Tovik towards the hall's north-east corner. The
// villager (4820) there, its line by its feet reading "Manager: Gamescene", walks from its first node
// to its stop and stands at ease there,
// walks the convoy link round and backs along the backwards link into the attractor, waits there and
// is handed back to its manager on the way back: the line reads "Manager: Basic Guard" over its state.
// The frames of each step are pinned in process (Quor_GamesceneDemoLevel).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"

namespace
{
const std::vector<Test_Shot> kaxShots_GamesceneRun = {
	{200, "gamescene_run_first_link"},				   // walking north from its first node
	{330, "gamescene_run_standing_at_ease"},		   // at the stop facing the hall, in its sequence
	{450, "gamescene_run_convoy_link"},				   // walking round from the stop
	{570, "gamescene_run_backing_to_the_attractor"}, // facing against its way
	{665, "gamescene_run_at_the_attractor"},
	{860, "gamescene_run_handed_back"}, // "Manager: Basic Guard", "State: UNSET": standing
};
} // namespace

TEST(Gamescene_Run, TheVillagerWalksItsGamesceneAndIsHandedBackToItsManager)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/gamescene.txt";
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	Test_ProgramResult x;
	const std::vector<Test_Picture> axShots = Test_RunLevelWithScript(xDir, "Demo", xScript, 900, kaxShots_GamesceneRun, x, {"--exec", "DVS"});
	ASSERT_EQ(axShots.size(), kaxShots_GamesceneRun.size());
	// The villager's lines in white right of the middle, where the camera turned to: one line on the
	// gamescene, two (the manager and its state) once it is handed back.
	std::vector<u32> auText;
	for (const Test_Picture& rxShot : axShots)
		auText.push_back(Test_CountBrightPixels(rxShot, 320, 300, 640, 360, 240));
	for (size_t i = 0; i < auText.size(); ++i)
		EXPECT_GT(auText[i], 150u) << "the villager's line in shot " << i;
	EXPECT_GT(auText[5], auText[4] + 100) << "the manager's two lines";
}
