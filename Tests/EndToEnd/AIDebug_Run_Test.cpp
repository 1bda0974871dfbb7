// The AI's debug texts in the executable, switched on as a developer would: the debug-variable menu
// opened with "--exec DVS" (the switches' names hold blanks, which a console line cannot pass) and the
// disc's script "Input/ai_debug.txt" stepping to both switches, turning them on and closing the menu,
// then running Tovik round until the guard in the hall's near west corner is ahead. The menu shows
// both switches true; later the guard's GUID, 4610, stands in white below its feet (moved down under
// the behaviour lines, of which its empty stack has none).
#include <gtest/gtest.h>

#include <string>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"

TEST(AIDebug_Run, TheMenuSwitchesOnTheTextsAndTheGuardShowsItsGuid)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/ai_debug.txt";
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const Test_ProgramResult x = Test_RunVandrels(
		{"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo", "--exec", "DVS", "--input", xScript,
		 "--screenshot", "80:" + xDir + "/menu.png", "--screenshot", "280:" + xDir + "/guard.png", "--frames", "282"});
	ASSERT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	Test_Picture xMenu, xGuard;
	ASSERT_TRUE(Test_ReadPNG(xDir + "/menu.png", xMenu));
	ASSERT_TRUE(Test_ReadPNG(xDir + "/guard.png", xGuard));
	ASSERT_EQ(xGuard.m_uWidth * xGuard.m_uHeight, 640u * 480u);

	// The menu's rows are 22.5 pixels apart from y = 14.4: "AI" selected on the first, its variables
	// beside it, the third and fourth (the two switches) "true" in the values' column.
	EXPECT_TRUE(Test_MatchesGolden("ai_debug_menu_switches_on", xMenu));
	// The guard's GUID, in white below its feet; nothing else white in the floor's band below the
	// walls but the characters' pale limbs, which are not white.
	EXPECT_GT(Test_CountBrightPixels(xGuard, 130, 420, 220, 456, 240), 150u) << "\"4610\"";
	EXPECT_EQ(Test_CountBrightPixels(xGuard, 230, 420, 640, 480, 240), 0u) << "no other text";
	EXPECT_TRUE(Test_MatchesGolden("ai_debug_guard_guid", xGuard));
}
