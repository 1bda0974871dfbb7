// The AI's debug drawing in the executable, switched on as a developer would: the debug-variable menu
// opened with "--exec DVS" (the switches' names hold blanks, which a console line cannot pass) and the
// disc's script "Input/ai_debug.txt" stepping to the three switches, turning them on and closing the
// menu, then walking Tovik into the east side of the enemy's guard zone, 4 m from the guard point, and
// standing him there, the camera turned a little left and tilted down on the way (the D-pad). The menu
// shows the GUID and behaviour switches true. The enemy (4610) walks to its guard point and waits there
// facing east, its lines by its feet reading "Manager: Basic Guard" and "State: Guarding"; seeing Tovik
// it turns to investigate ("Investigating"), finds him and attacks ("Melee Attacking"), walking up from
// the far side of the zone with its path line (black, from its feet to the waypoint it heads for)
// drawn across the floor, and strikes him with its club beside him, its lines whole in the picture
// in every shot. Path lines are lines of the debug-info overlay, which draws lines only while it is on
// itself ("Rendering.Vand_DebugInfo_System", set by a console line once the menu is closed; the level's
// trigger boxes then show as well).
#include <gtest/gtest.h>

#include <string>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"

TEST(AIDebug_Run, TheMenuSwitchesOnTheTextsAndTheEnemyGuardsInvestigatesAndAttacksWithThem)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/ai_debug.txt";
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const Test_ProgramResult x = Test_RunVandrels(
		{"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo", "--exec", "DVS", "--input", xScript,
		 "--exec-at", "96:Rendering.Vand_DebugInfo_System 1", "--screenshot", "80:" + xDir + "/menu.png", "--screenshot",
		 "262:" + xDir + "/guarding.png", "--screenshot", "292:" + xDir + "/investigating.png", "--screenshot",
		 "340:" + xDir + "/attacking.png", "--screenshot", "436:" + xDir + "/punching.png", "--frames", "440"});
	ASSERT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	Test_Picture xMenu, xGuarding, xInvestigating, xAttacking, xPunching;
	ASSERT_TRUE(Test_ReadPNG(xDir + "/menu.png", xMenu));
	ASSERT_TRUE(Test_ReadPNG(xDir + "/guarding.png", xGuarding));
	ASSERT_TRUE(Test_ReadPNG(xDir + "/investigating.png", xInvestigating));
	ASSERT_TRUE(Test_ReadPNG(xDir + "/attacking.png", xAttacking));
	ASSERT_TRUE(Test_ReadPNG(xDir + "/punching.png", xPunching));
	ASSERT_EQ(xGuarding.m_uWidth * xGuarding.m_uHeight, 640u * 480u);

	// The menu's rows are 22.5 pixels apart from y = 14.4: "AI" selected on the first, its variables
	// beside it, the third and fourth (the two text switches) "true" in the values' column.
	EXPECT_TRUE(Test_MatchesGolden("ai_debug_menu_switches_on", xMenu));
	// The enemy's three lines in white, whole inside the picture: in the lower left while it guards,
	// over the middle of the floor once the camera looks down (investigating, mid-walk), and right of
	// the middle as it strikes beside Tovik.
	EXPECT_GT(Test_CountBrightPixels(xGuarding, 0, 320, 300, 410, 240), 300u) << "the guarding enemy's texts";
	EXPECT_GT(Test_CountBrightPixels(xInvestigating, 30, 195, 350, 285, 240), 300u) << "the investigating enemy's texts";
	EXPECT_GT(Test_CountBrightPixels(xAttacking, 60, 245, 440, 345, 240), 300u) << "the attacking enemy's texts";
	EXPECT_GT(Test_CountBrightPixels(xPunching, 180, 320, 590, 430, 240), 300u) << "the striking enemy's texts";
	// Mid-walk the path line runs from the enemy's feet down to the waypoint by Tovik; the camera stands
	// still from the investigation on, and the same patch of floor shows no black before the walk.
	const auto bBlack = [](const u8* pucRGB) { return pucRGB[0] < 40 && pucRGB[1] < 40 && pucRGB[2] < 40; };
	EXPECT_GT(Test_PixelShare(xAttacking, 275, 238, 293, 258, bBlack), 0.03) << "the path line mid-walk";
	EXPECT_LT(Test_PixelShare(xInvestigating, 275, 238, 293, 258, bBlack), 0.005) << "no path line before the walk";
	EXPECT_TRUE(Test_MatchesGolden("ai_debug_enemy_guarding", xGuarding));
	EXPECT_TRUE(Test_MatchesGolden("ai_debug_enemy_investigating", xInvestigating));
	EXPECT_TRUE(Test_MatchesGolden("ai_debug_enemy_melee_attacking", xAttacking));
	EXPECT_TRUE(Test_MatchesGolden("ai_debug_enemy_punching", xPunching));
}
