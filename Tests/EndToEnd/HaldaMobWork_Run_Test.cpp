// The executable on Halda's mob level with the mob-work script: the two townsfolk she recruits gather
// round her, she locks the crate east of her start and sends both members at it, and they walk the
// level's waypoint grid to the crate's slots and stand there striking it.
#include <gtest/gtest.h>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"

namespace
{
// The walkers' beige (Halda and the townsfolk) and the crate's grey-white.
bool Beige_HaldaMobWorkRun(const u8* puc)
{
	return puc[0] > 150 && puc[1] > 140 && puc[2] > 110 && puc[0] < puc[1] + 40 && puc[1] < puc[0] + 40;
}

const std::vector<Test_Shot> kaxShots_HaldaMobWorkRun = {
	// After her shout: the two recruits turned towards her.
	{140, "halda_mob_work_gathered"},
	// The crate locked (its brackets and health bar) and the first order shouted.
	{240, "halda_mob_work_crate_locked"},
	// Halda stepped aside: the first member at the crate's north slot (left of it).
	{450, "halda_mob_work_at_the_slot"},
	// Both members at work, the second at the south slot (right of it).
	{900, "halda_mob_work_working"},
};
} // namespace

// Headless, virtual time, "Menu.LoadNamedEpisode DemoMob" and Input/halda_mob_work.txt: the level
// loads without a line in the load log, every line of the script reads, and the pictures match their
// goldens; the members stand at the crate's slots, the first north of it, then the second south.
TEST(HaldaMobWorkRun, TheMobIsSentToTheCrateAndWorksAtItsSlots)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/halda_mob_work.txt";
	ASSERT_NE(Test_ReadFile(xScript), "") << xScript;
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	std::vector<std::string> axArgs = {"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode DemoMob",
									   "--frames", "901", "--input", xScript};
	Test_AddScreenshots(axArgs, xDir, kaxShots_HaldaMobWorkRun);
	const Test_ProgramResult x = Test_RunVandrels(axArgs);
	ASSERT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_NE(x.m_xStderr.find("Finished\n"), std::string::npos);
	EXPECT_EQ(x.m_xStderr.find("Input script"), std::string::npos) << "every line of the script reads";
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	const std::vector<Test_Picture> axFrames = Test_CheckScreenshots(xDir, kaxShots_HaldaMobWorkRun);
	ASSERT_EQ(axFrames.size(), kaxShots_HaldaMobWorkRun.size());
	// A member left of the crate in the last two pictures, and one right of it in the last.
	for (size_t i : {size_t(2), size_t(3)})
		EXPECT_GT(Test_PixelShare(axFrames[i], 445, 200, 465, 300, Beige_HaldaMobWorkRun), 0.3) << kaxShots_HaldaMobWorkRun[i].m_szGolden << ": the north slot's member";
	EXPECT_LT(Test_PixelShare(axFrames[2], 575, 230, 605, 350, Beige_HaldaMobWorkRun), 0.05) << "the south slot still free";
	EXPECT_GT(Test_PixelShare(axFrames[3], 575, 230, 605, 350, Beige_HaldaMobWorkRun), 0.3) << "the south slot's member";
}
