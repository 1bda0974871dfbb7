// The entity statistics over the demo disc's playable level: the executable, started on the level from
// the console and run headless on virtual time, with "Debug.ShowEntityStats 1" from frame 2. The two
// lines sit on the 480-line screen's last two whole text rows (rows 32 and 33 of 14 lines, from y 448), and the
// updating count holds the level's active actor, its guard (a non-player character) and Tovik, whom
// local player 1000 took at the level start, the renderable count its two placed particle effects,
// its three enemies, the guard's client twin, the cutscene controller's client half, Tovik and four of
// the works' objects.
#include <gtest/gtest.h>

#include <string>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RunProgram.h"

TEST(DemoLevelStats_Run, TheEntityStatisticsShowAtTheFootOfTheScreen)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const Test_ProgramResult xRun =
		Test_RunVandrels({"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo", "--exec-at",
						  "2:Debug.ShowEntityStats 1", "--frames", "42", "--screenshot", "1:" + xDir + "/before.png",
						  "--screenshot", "40:" + xDir + "/stats.png"});
	ASSERT_EQ(xRun.m_iExitStatus, 0) << xRun.m_xStderr;
	EXPECT_EQ(Test_ReadFile(xRun.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";

	Test_Picture xBefore, xStats;
	ASSERT_TRUE(Test_ReadPNG(xDir + "/before.png", xBefore));
	ASSERT_TRUE(Test_ReadPNG(xDir + "/stats.png", xStats));
	ASSERT_EQ(xStats.m_uWidth * xStats.m_uHeight, 640u * 480u);
	EXPECT_EQ(Test_CountBrightPixels(xBefore, 0, 440, 640, 480, 200), 0u) << "not yet switched on";
	EXPECT_GT(Test_CountBrightPixels(xStats, 30, 448, 300, 476, 200), 250u) << "two lines of white text";
	// The sky above the HUD's page (whose bars and count fill x 0 to 200, y 64 to 128), right of it and
	// below it, but for the level's greeting "Welcome" on the debug messages' first line (from x 100).
	EXPECT_GT(Test_CountBrightPixels(xStats, 95, 115, 245, 160, 200), 150u) << "\"Welcome\"";
	EXPECT_EQ(Test_CountBrightPixels(xStats, 200, 0, 640, 160, 200) + Test_CountBrightPixels(xStats, 0, 0, 200, 64, 200) +
				  Test_CountBrightPixels(xStats, 0, 128, 95, 160, 200),
			  0u)
		<< "nothing else bright in the level's sky";
	// No pixel may differ: "Updating Entities: 46" (the level's triggers and its fall volume among
	// them, the ramp's triggers, objective and camera volume the latest), the actor, the guard and
	// Tovik among them (45 without the guard), differs from a 45 in fewer pixels than the usual share;
	// "Renderable Entities: 22" counts the guard's twin. The guard points, nodes, are in neither.
	EXPECT_TRUE(Test_MatchesGolden("demo_level_entity_stats", xStats, {kuGoldenChannelTolerance, 0.0}));
}
