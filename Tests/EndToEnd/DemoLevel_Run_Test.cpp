// The demo disc's playable level started from the console as a menu page would start it, played
// headless with scripted input: its load, its console variables, a pause through the game time scale,
// and the program's end.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_SharedRun.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

// Frame 0 asks for the level, frame 1 starts it (drawing loading frames inside that one pass) and
// plays its first in-game frame. The remote's pause at frame 30 sets the pause request in frame 30 and
// opens the pause menu; the menu resumed before frame 31 (its close command, after the scale is read),
// frame 31 makes the game time scale 0 and frame 32 1.0 again. The console
// lines before frames 30 to 33 read the scale between the passes, so the frames of "--exec-at" and
// of the input script are the main loop's passes, whatever the level start drew.
TEST(DemoLevel, StartsFromTheConsoleAndPausesThroughTheTimeScale)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const std::string xScript = xDir + "/pause.txt";
	const std::string xLines = "0 0 on\n30 0 buttons=2\n31 0 buttons=none\n";
	ASSERT_TRUE(Tool_WriteFile(xScript, std::vector<u8>(xLines.begin(), xLines.end())));
	const Test_ProgramResult x = Test_RunVandrels(
		{"--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo", "--input", xScript, "--exec-at", "0:Debug.ShowEntityStats",
		 "--exec-at", "2:Debug.ShowEntityStats", "--exec-at", "30:Game.TimeScale", "--exec-at", "31:Game.TimeScale",
		 "--exec-at", "31:Menu.Pause.CloseMenu", "--exec-at", "32:Game.TimeScale", "--exec-at", "33:Game.TimeScale", "--frames", "40"});
	EXPECT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_EQ(x.m_xStdout, "Invalid command or variable 'Debug.ShowEntityStats'.\n"
						   "Debug.ShowEntityStats: false\n"
						   "Game.TimeScale: 1.000000\nGame.TimeScale: 1.000000\n"
						   "Game.TimeScale: 0.000000\nGame.TimeScale: 1.000000\n");
	EXPECT_NE(Test_FilesOpened(x).find("Opening envs\\Demo.wii"), std::string::npos);
	EXPECT_NE(x.m_xStderr.find("Finished\n"), std::string::npos);
	ASSERT_TRUE(std::filesystem::exists(x.m_xDir + "/stdout")) << "the run's folder";
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
}

namespace
{
// The level's console variables that its systems register with its start, each read at frame 30 of
// one run that the tests below share, each test looking at its own: the line its variable printed.
const char* const kaszVariables_DemoLevel[] = {"HandOfZantor.FlickActorDeathImpulseStrength", "Player.HealthRechargeDelay",
											   "Rendering.BlobShadows.MaxBlobShadowScale"};

const Test_ProgramResult& TheVariablesRun_DemoLevel()
{
	std::vector<std::string> axArgs = {"--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo", "--frames", "40"};
	for (const char* szVariable : kaszVariables_DemoLevel)
		axArgs.insert(axArgs.end(), {"--exec-at", std::string("30:") + szVariable});
	return Test_RunVandrelsShared(axArgs);
}

// The run's output line that starts with the variable's name ("" when none does), and its count of
// lines: one a variable, nothing else printed.
std::string LineOf_DemoLevel(const std::string& xStdout, const std::string& xVariable, size_t& ruLines)
{
	std::string xFound;
	ruLines = 0;
	for (size_t uAt = 0; uAt < xStdout.size();)
	{
		size_t uEnd = xStdout.find('\n', uAt);
		uEnd = uEnd == std::string::npos ? xStdout.size() : uEnd + 1;
		const std::string xLine = xStdout.substr(uAt, uEnd - uAt);
		if (xLine.rfind(xVariable + ":", 0) == 0)
			xFound = xLine;
		++ruLines;
		uAt = uEnd;
	}
	return xFound;
}

// The shared run ended as a run to its frames does, with nothing in the load log, and printed the
// variable's line as wanted.
void ExpectTheVariable_DemoLevel(const std::string& xVariable, const std::string& xWanted)
{
	const Test_ProgramResult& x = TheVariablesRun_DemoLevel();
	EXPECT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	size_t uLines = 0;
	EXPECT_EQ(LineOf_DemoLevel(x.m_xStdout, xVariable, uLines), xWanted) << x.m_xStdout;
	EXPECT_EQ(uLines, std::size(kaszVariables_DemoLevel)) << "nothing printed but the variables:\n" << x.m_xStdout;
	EXPECT_NE(x.m_xStderr.find("Finished\n"), std::string::npos);
	EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing failed to load";
}
} // namespace

// The game's physical objects register their console variable with the level's start: the hand
// flick's push strength, at its default.
TEST(DemoLevel, HasTheFlickPushStrengthAndPlaysToTheEnd)
{
	ExpectTheVariable_DemoLevel("HandOfZantor.FlickActorDeathImpulseStrength", "HandOfZantor.FlickActorDeathImpulseStrength: 0.600000\n");
}

// The demo level holds an actor now: the level still loads without a line in the load log and plays
// to its end, and the actors' console variables come with it: the health-recharge delay at its
// default.
TEST(DemoLevel, HoldsAnActorAndTheRechargeDelayAndPlaysToTheEnd)
{
	ExpectTheVariable_DemoLevel("Player.HealthRechargeDelay", "Player.HealthRechargeDelay: 10.000000\n");
}

// The client actors' blob-shadow variables come with the level's start: the largest shadow scale at
// its default.
TEST(DemoLevel, HasTheBlobShadowScaleAndPlaysToTheEnd)
{
	ExpectTheVariable_DemoLevel("Rendering.BlobShadows.MaxBlobShadowScale", "Rendering.BlobShadows.MaxBlobShadowScale: 1.300000\n");
}
