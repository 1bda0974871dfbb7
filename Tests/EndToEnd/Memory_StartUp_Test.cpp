// The program builds its main heap before main: the memory report is the first thing it prints.
#include <gtest/gtest.h>

#include "Tests/Support/Test_RunProgram.h"

TEST(Vandrels, ReportsItsMainHeapBeforeMain)
{
	const Test_ProgramResult x = Test_RunVandrels({"--frames", "2", "--mem1", "64"});
	EXPECT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	// 64 MB less the heap table, less the system's 5000 bytes, rounded down to 32.
	EXPECT_EQ(x.m_xStderr.find("Detected 48Mb. Executable takes 0 bytes.\n"
							   "Reserving 5000 bytes for OS.\n"
							   "Initial heap size: 67103808\n"
							   "Registered error handlers\n"),
		0u)
		<< x.m_xStderr;
}
