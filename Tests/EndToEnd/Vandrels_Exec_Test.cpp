// Console lines given to the executable: "--exec" lines after start-up, "--exec-at" lines at a frame.
#include <gtest/gtest.h>

#include "Tests/Support/Test_RunProgram.h"

namespace
{
bool EndsWithFinished(const std::string& xText)
{
	return xText.size() >= 9 && xText.compare(xText.size() - 9, 9, "Finished\n") == 0;
}
} // namespace

TEST(Vandrels_Exec, TimeScaleShownThenQuitThroughTheConsole)
{
	const Test_ProgramResult x =
		Test_RunVandrels({"--exec", "TimeScale 0.5", "--exec", "Game.TimeScale", "--exec", "Quit"});
	EXPECT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_EQ(x.m_xStdout, "Timescale set to 0.50\nGame.TimeScale: 0.500000\nBye!\n");
	EXPECT_TRUE(EndsWithFinished(x.m_xStderr)) << x.m_xStderr;
}

// Frame 0 is the first pass of the main loop; lines of one frame run in the order given.
TEST(Vandrels_Exec, LinesAtAFrameRunInOrder)
{
	const Test_ProgramResult x = Test_RunVandrels(
		{"--exec-at", "3:Quit", "--exec-at", "0:TimeScale 2", "--exec-at", "3:TimeScale", "--exec", "Nope"});
	EXPECT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_EQ(x.m_xStdout, "Invalid command or variable 'Nope'.\nTimescale set to 2.00\nBye!\nTimescale = 2.00\n");
	EXPECT_TRUE(EndsWithFinished(x.m_xStderr)) << x.m_xStderr;
}
