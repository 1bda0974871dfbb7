// The AI's debug drawing in the executable, switched on as a developer would: the debug-variable menu
// opened with "--exec DVS" (the switches' names hold blanks, which a console line cannot pass) and a
// disc script stepping to the three switches, turning them on and closing the menu. Each guard's lines
// by its feet ("Manager: Basic Guard", its state and its GUID) show what it is doing. Path lines are
// lines of the debug-info overlay, which draws lines only while it is on itself
// ("Rendering.Vand_DebugInfo_System", set by a console line once the menu is closed; the level's
// trigger boxes then show as well).
#include <gtest/gtest.h>

#include <string>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"

// "Input/ai_debug.txt": Tovik walks forward and right, bears left into the first guard's zone and walks
// on north-west into the part of it that the second guard's zone overlaps, where he stands still, the
// camera turned a little left and tilted down on the way (the D-pad). The menu shows the GUID and
// behaviour switches true. On its patrol the first guard (4610) steps round the second (4611), which
// stands at its guard point in its way; it then sees Tovik and attacks him, while the second, which
// hears his steps behind it, investigates; then both attack him and take turns: while one strikes with
// its club, the other holds back, its club ready.
TEST(AIDebug_Run, TheMenuSwitchesOnTheTextsAndTheTwoGuardsStepRoundEachOtherAndTakeTurnsToStrike)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/ai_debug.txt";
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const Test_ProgramResult x = Test_RunVandrels(
		{"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo", "--exec", "DVS", "--input", xScript,
		 "--exec-at", "96:Rendering.Vand_DebugInfo_System 1", "--screenshot", "80:" + xDir + "/menu.png", "--screenshot",
		 "256:" + xDir + "/passing.png", "--screenshot", "440:" + xDir + "/states.png", "--screenshot",
		 "590:" + xDir + "/turns.png", "--frames", "595"});
	ASSERT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	Test_Picture xMenu, xPassing, xStates, xTurns;
	ASSERT_TRUE(Test_ReadPNG(xDir + "/menu.png", xMenu));
	ASSERT_TRUE(Test_ReadPNG(xDir + "/passing.png", xPassing));
	ASSERT_TRUE(Test_ReadPNG(xDir + "/states.png", xStates));
	ASSERT_TRUE(Test_ReadPNG(xDir + "/turns.png", xTurns));
	ASSERT_EQ(xPassing.m_uWidth * xPassing.m_uHeight, 640u * 480u);

	// The menu's rows are 22.5 pixels apart from y = 14.4: "AI" selected on the first, its variables
	// beside it, the third and fourth (the two text switches) "true" in the values' column.
	EXPECT_TRUE(Test_MatchesGolden("ai_debug_menu_switches_on", xMenu));
	// The guards' lines in white: both guarding in the lower left as the first passes the second;
	// over the middle of the floor once the camera looks down, the first attacking and the second
	// investigating, then both attacking.
	EXPECT_GT(Test_CountBrightPixels(xPassing, 0, 270, 300, 450, 240), 600u) << "both guards' texts as they pass";
	EXPECT_GT(Test_CountBrightPixels(xStates, 60, 310, 510, 450, 240), 600u) << "both guards' texts, attacking and investigating";
	EXPECT_GT(Test_CountBrightPixels(xTurns, 60, 320, 510, 450, 240), 600u) << "both guards' texts, attacking";
	EXPECT_TRUE(Test_MatchesGolden("ai_debug_guards_passing", xPassing));
	EXPECT_TRUE(Test_MatchesGolden("ai_debug_guards_attacking_and_investigating", xStates));
	EXPECT_TRUE(Test_MatchesGolden("ai_debug_guards_taking_turns", xTurns));
}

// "Input/hearing.txt": with the same switches on, Tovik walks north clear of the second guard's zone,
// bears left into it behind the guard, which stands at its point looking out north-west, and stands
// still 2 m behind it, the camera tilted down on the way. The guard, which never sees him, is still
// guarding with its back to him as he stops; half a second later it has heard his steps and turned
// round to investigate, facing him.
TEST(AIDebug_Run, TheSecondGuardTurnsRoundToTheFootstepsBehindIt)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/hearing.txt";
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const Test_ProgramResult x = Test_RunVandrels(
		{"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo", "--exec", "DVS", "--input", xScript,
		 "--exec-at", "96:Rendering.Vand_DebugInfo_System 1", "--screenshot", "330:" + xDir + "/back.png", "--screenshot",
		 "360:" + xDir + "/turned.png", "--frames", "365"});
	ASSERT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
	Test_Picture xBack, xTurned;
	ASSERT_TRUE(Test_ReadPNG(xDir + "/back.png", xBack));
	ASSERT_TRUE(Test_ReadPNG(xDir + "/turned.png", xTurned));
	EXPECT_TRUE(Test_MatchesGolden("ai_debug_hearing_back_turned", xBack));
	EXPECT_TRUE(Test_MatchesGolden("ai_debug_hearing_turned_round", xTurned));
}
