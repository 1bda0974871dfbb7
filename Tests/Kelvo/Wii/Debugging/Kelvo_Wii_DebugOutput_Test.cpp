// Log files under the data folder and the debugger output's recursive lock.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_RunProgram.h"

TEST(Kelvo_Wii_DebugOutputTest, LogLinesAreAppendedUntilTheFileIsCleared)
{
	Test_Disc xDisc;
	const std::string xPath = xDisc.DataRoot() + "/logfiles/sound.txt";
	// The name is given with a backslash, yet the file is found under the forward-slash path.
	__Kelvo_LogfileOutput("logfiles\\sound.txt", "failed to load %s\n", "hit.wav");
	__Kelvo_SimpleLogfileOutput("logfiles\\sound.txt", "%d%%\n", 50);
	EXPECT_EQ(Test_ReadFile(xPath), "failed to load hit.wav\n50%\n");
	// Clearing leaves a file that reads as empty, so the next check sees only the long line.
	__Kelvo_SimpleLogfileClear("logfiles\\sound.txt");
	EXPECT_EQ(Test_ReadFile(xPath), "");
	// Of the 3000 characters 1022 reach the file: an overlong line is cut, not dropped or split.
	__Kelvo_LogfileOutput("logfiles\\sound.txt", "%s", std::string(3000, 'x').c_str());
	EXPECT_EQ(Test_ReadFile(xPath), std::string(1022, 'x'));
	// A name leaving the data folder is skipped silently: nothing is written beside it.
	const std::filesystem::path xOutside = std::filesystem::path(xDisc.DataRoot()).parent_path() / "outside.txt";
	// A file left by an earlier run would make the check below fail whatever the call did.
	std::filesystem::remove(xOutside);
	__Kelvo_LogfileOutput("..\\outside.txt", "refused\n");
	EXPECT_FALSE(std::filesystem::exists(xOutside));
}

TEST(Kelvo_Wii_DebugOutputTest, TheDebuggerOutputMayBeWrittenByTheThreadHoldingItsLock)
{
	::testing::internal::CaptureStderr();
	// With a lock that is not recursive, a call that takes it again on this thread would never
	// return.
	g_xOSReportMutex.Lock();
	__Kelvo_OutputToDebugger("Opening %s with handle %i\n", "a.klv", 1);
	// Still 1 after the call: whatever the output locked it has released, leaving the caller's own
	// hold in place.
	EXPECT_EQ(g_xOSReportMutex.GetLockCount(), 1u);
	g_xOSReportMutex.Unlock();
	EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Opening a.klv with handle 1\n");
	EXPECT_EQ(g_xOSReportMutex.GetLockCount(), 0u);
}
