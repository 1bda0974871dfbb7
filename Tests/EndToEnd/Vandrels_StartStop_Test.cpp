// The executable starts, runs its frames and stops the way a person sees it.
#include <gtest/gtest.h>

#include "Tests/Support/Test_RunProgram.h"

TEST(Vandrels, RunsFramesThenFinishesWithStatusZero)
{
	const Test_ProgramResult x = Test_RunVandrels({"--frames", "30"});
	EXPECT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_NE(x.m_xStderr.find("Registered error handlers\n"), std::string::npos);
	// The final stop is the last thing printed.
	ASSERT_GE(x.m_xStderr.size(), 9u);
	EXPECT_EQ(x.m_xStderr.substr(x.m_xStderr.size() - 9), "Finished\n");
}

TEST(Vandrels, HelpListsTheHostOptions)
{
	const Test_ProgramResult x = Test_RunVandrels({"--help"});
	EXPECT_EQ(x.m_iExitStatus, 0);
	for (const char* szOption : {"--disc", "--nand", "--headless", "--window", "--frames", "--input", "--dump-frames",
								 "--screenshot", "--audio-out", "--exec", "--exec-at", "--realtime", "--virtual-time",
								 "--mem1", "--mem2"})
		EXPECT_NE(x.m_xStdout.find(szOption), std::string::npos) << szOption;
}

TEST(Vandrels, BadOptionIsRefusedBeforeStartUp)
{
	const Test_ProgramResult x = Test_RunVandrels({"--frames", "ten"});
	EXPECT_EQ(x.m_iExitStatus, 64);
	EXPECT_EQ(x.m_xStderr.find("Registered error handlers"), std::string::npos);
}
