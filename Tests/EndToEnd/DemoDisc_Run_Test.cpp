// The executable on the demo disc with the disc's demo input script, as `make run` plays it.
#include <gtest/gtest.h>

#include "Tests/Support/Test_RunProgram.h"

TEST(DemoDisc, RunsWithItsInputScriptAndFinishes)
{
	const std::string xScript = std::string(VANDRELS_BINARY_DIR) + "/disc/Input/demo.txt";
	ASSERT_NE(Test_ReadFile(xScript), "") << xScript;
	const Test_ProgramResult x = Test_RunVandrels(
		{"--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo", "--frames", "250", "--input", xScript});
	EXPECT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_EQ(x.m_xStderr.find("Input script"), std::string::npos) << "every line of the script reads";
	EXPECT_NE(x.m_xStderr.find("Opening envs\\Demo.wii"), std::string::npos) << "the playable level";
	EXPECT_NE(x.m_xStderr.find("Finished\n"), std::string::npos);
}
