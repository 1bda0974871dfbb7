// The AI's debug drawing in the executable, switched on as a developer would: the debug-variable menu
// opened with "--exec DVS" (the switches' names hold blanks, which a console line cannot pass) and the
// disc's script "Input/ai_debug.txt" stepping to the three switches, turning them on and closing the
// menu, then running Tovik round until the hall's near west corner is ahead and standing him there.
// The menu shows the GUID and behaviour switches true. The guard (4610) patrols its zone meanwhile:
// from the zone's centre to the guard point at (-4.88, 0, -8.12), left of Tovik, where it waits six
// seconds facing away from the zone's centre, then round the ring to the point at (-7, 0, -3) beside
// Tovik. Its GUID and behaviour lines stand by its feet in white throughout, and while it walks its
// path line runs in black from it to the waypoint it heads for. The path line is a line of the
// debug-info overlay, which draws lines only while it is on itself ("Rendering.Vand_DebugInfo_System",
// set by a console line once the menu is closed; the level's trigger boxes then show as well).
#include <gtest/gtest.h>

#include <string>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"

TEST(AIDebug_Run, TheMenuSwitchesOnTheTextsAndTheGuardPatrolsWithThem)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/ai_debug.txt";
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const Test_ProgramResult x = Test_RunVandrels(
		{"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo", "--exec", "DVS", "--input", xScript,
		 "--exec-at", "96:Rendering.Vand_DebugInfo_System 1", "--screenshot", "80:" + xDir + "/menu.png", "--screenshot", "280:" + xDir + "/at_point.png", "--screenshot",
		 "580:" + xDir + "/leaving.png", "--screenshot", "640:" + xDir + "/between.png", "--screenshot",
		 "890:" + xDir + "/next_point.png", "--frames", "900"});
	ASSERT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	Test_Picture xMenu, xAtPoint, xLeaving, xBetween, xNextPoint;
	ASSERT_TRUE(Test_ReadPNG(xDir + "/menu.png", xMenu));
	ASSERT_TRUE(Test_ReadPNG(xDir + "/at_point.png", xAtPoint));
	ASSERT_TRUE(Test_ReadPNG(xDir + "/leaving.png", xLeaving));
	ASSERT_TRUE(Test_ReadPNG(xDir + "/between.png", xBetween));
	ASSERT_TRUE(Test_ReadPNG(xDir + "/next_point.png", xNextPoint));
	ASSERT_EQ(xAtPoint.m_uWidth * xAtPoint.m_uHeight, 640u * 480u);

	// The menu's rows are 22.5 pixels apart from y = 14.4: "AI" selected on the first, its variables
	// beside it, the third and fourth (the two text switches) "true" in the values' column.
	EXPECT_TRUE(Test_MatchesGolden("ai_debug_menu_switches_on", xMenu));
	// Waiting at its first point, left of Tovik, its texts in white below it on the floor's left half;
	// at its next point, beside Tovik, its texts at the bottom of the picture's middle.
	EXPECT_GT(Test_CountBrightPixels(xAtPoint, 20, 360, 260, 430, 240), 150u) << "the guard's texts";
	EXPECT_LT(Test_CountBrightPixels(xAtPoint, 330, 360, 640, 480, 240), 20u) << "no text on the right";
	EXPECT_GT(Test_CountBrightPixels(xNextPoint, 180, 440, 520, 480, 240), 150u) << "the guard's texts";
	EXPECT_TRUE(Test_MatchesGolden("ai_debug_guard_guid", xAtPoint));
	EXPECT_TRUE(Test_MatchesGolden("ai_debug_guard_leaving", xLeaving));
	EXPECT_TRUE(Test_MatchesGolden("ai_debug_guard_between_points", xBetween));
	EXPECT_TRUE(Test_MatchesGolden("ai_debug_guard_next_point", xNextPoint));
}
