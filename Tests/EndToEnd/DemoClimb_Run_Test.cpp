// The executable on the demo level with the disc's script "Input/climb.txt": Tovik runs into the yard,
// takes the ladder up the climbing wall's front and climbs out over its top, walks off the wall and
// on to the yard's pole, climbs it, turns round it at its top, slides down and drops off at its foot.
// The player statistics (on from frame 2) name at each shot where he is (row 14) and the move he is
// in (row 22); each shot matches its golden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_StatsRow.h"

namespace
{
struct ClimbShot
{
	u32 m_uFrame;
	const char* m_szGolden;
	const char* m_szPosition; // row 14
	const char* m_szMove;	  // row 22
};
constexpr ClimbShot kaxShots_DemoClimbRun[] = {
	// Half-way up the ladder, his grip on its line 10 cm off the wall.
	{460, "demo_climb_run_ladder", "Player pos (15.0, -0.9, 1.6)", "Move: Vand_Move_LadderClimbUp"},
	// Out over its top, standing on the wall 3 m up.
	{570, "demo_climb_run_on_the_wall", "Player pos (15.0, -3.0, 2.5)", "Move: None"},
	// Climbing the pole, a metre up.
	{850, "demo_climb_run_pole", "Player pos (15.0, -1.1, -5.6)", "Move: Vand_Move_Pole_ClimbUp"},
	// At its top (the grip 4 m up), turning round it.
	{980, "demo_climb_run_pole_turning", "Player pos (15.2, -2.8, -5.7)", "Move: Vand_Move_Pole_TurnLeft"},
	// Sliding down.
	{1060, "demo_climb_run_pole_sliding", "Player pos (15.3, -1.0, -5.7)", "Move: Vand_Move_Pole_SlideDown"},
	// Dropped off at its foot.
	{1120, "demo_climb_run_pole_dropped_off", "Player pos (15.3, -0.0, -5.7)", "Move: Vand_Move_Pole_ExitBottom"},
};
} // namespace

TEST(DemoClimbRun, TovikClimbsTheLadderAndThePole)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/climb.txt";
	ASSERT_NE(Test_ReadFile(xScript), "") << xScript;
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	std::vector<Test_Shot> axShots;
	for (const ClimbShot& rx : kaxShots_DemoClimbRun)
		axShots.push_back({rx.m_uFrame, rx.m_szGolden});
	std::vector<std::string> axArgs = {"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo",
									   "--exec-at", "2:Player.ShowStats 1", "--frames", "1121", "--input", xScript};
	Test_AddScreenshots(axArgs, xDir, axShots);
	const Test_ProgramResult x = Test_FinishVandrels(Test_StartVandrels(axArgs, {}), 600.0);
	ASSERT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_NE(x.m_xStderr.find("Finished\n"), std::string::npos);
	EXPECT_EQ(x.m_xStderr.find("Input script"), std::string::npos) << "every line of the script reads";
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	const std::vector<Test_Picture> axFrames = Test_CheckScreenshots(xDir, axShots);
	ASSERT_EQ(axFrames.size(), std::size(kaxShots_DemoClimbRun));
	for (size_t i = 0; i < axFrames.size(); ++i)
	{
		EXPECT_TRUE(Test_StatsRow14Shows(axFrames[i], kaxShots_DemoClimbRun[i].m_szPosition)) << "frame " << kaxShots_DemoClimbRun[i].m_uFrame;
		EXPECT_TRUE(Test_StatsRowShows(axFrames[i], 22, kaxShots_DemoClimbRun[i].m_szMove)) << "frame " << kaxShots_DemoClimbRun[i].m_uFrame;
	}
}
