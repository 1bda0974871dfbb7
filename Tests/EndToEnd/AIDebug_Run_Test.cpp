// The AI's debug drawing in the executable, switched on as a developer would: the debug-variable menu
// opened with "--exec DVS" (the switches' names hold blanks, which a console line cannot pass) and the
// disc's script "Input/ai_debug.txt" stepping to the three switches, turning them on and closing the
// menu, then walking Tovik into the enemy's guard zone in front of it, stepping him right, away from it,
// and standing him there. The menu
// shows the GUID and behaviour switches true. The enemy (4610) waits at its guard point facing east,
// its lines by its feet reading "Manager: Basic Guard" and "State: Guarding"; seeing Tovik it turns to
// investigate ("Investigating"), finds him and attacks ("Melee Attacking"), walking up along its
// waypoints with its path line (black, from its feet to the waypoint it heads for) drawn across the
// floor, and punching him once it faces him. The companion (4620) following Tovik shows its own lines ("Buddy AI", "Following"). Path lines
// are lines of the debug-info overlay, which draws lines only while it is on itself
// ("Rendering.Vand_DebugInfo_System", set by a console line once the menu is closed; the level's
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
		 "270:" + xDir + "/guarding.png", "--screenshot", "320:" + xDir + "/investigating.png", "--screenshot",
		 "370:" + xDir + "/attacking.png", "--screenshot", "455:" + xDir + "/punching.png", "--frames", "460"});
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
	// The enemy's lines in white across the floor's lower left, left of Tovik, in every shot.
	for (const Test_Picture* pxShot : {&xGuarding, &xInvestigating, &xAttacking, &xPunching})
		EXPECT_GT(Test_CountBrightPixels(*pxShot, 0, 370, 320, 450, 240), 300u) << "the enemy's texts";
	// Mid-walk the path line runs from the enemy's feet rightwards across the floor below Tovik's feet:
	// black pixels there, where the floor shows none before the walk.
	const auto bBlack = [](const u8* pucRGB) { return pucRGB[0] < 40 && pucRGB[1] < 40 && pucRGB[2] < 40; };
	EXPECT_GT(Test_PixelShare(xAttacking, 170, 403, 280, 420, bBlack), 0.03) << "the path line mid-walk";
	EXPECT_LT(Test_PixelShare(xInvestigating, 170, 403, 280, 420, bBlack), 0.005) << "no path line before the walk";
	EXPECT_TRUE(Test_MatchesGolden("ai_debug_enemy_guarding", xGuarding));
	EXPECT_TRUE(Test_MatchesGolden("ai_debug_enemy_investigating", xInvestigating));
	EXPECT_TRUE(Test_MatchesGolden("ai_debug_enemy_melee_attacking", xAttacking));
	EXPECT_TRUE(Test_MatchesGolden("ai_debug_enemy_punching", xPunching));
}
