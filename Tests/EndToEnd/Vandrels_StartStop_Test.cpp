// The executable starts, runs its frames and stops the way a person sees it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/OS/Host_Options.h"
#include "Tests/Support/Test_RunProgram.h"

TEST(Vandrels, RunsFramesThenFinishesWithStatusZero)
{
	const Test_ProgramResult x = Test_RunVandrels({"--frames", "30"});
	EXPECT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	// BadOptionsAreRefusedBeforeStartUpWithTheirReason checks that this same text is absent, so a
	// change of wording must reach both or that check passes emptily.
	EXPECT_NE(x.m_xStderr.find("Registered error handlers\n"), std::string::npos);
	// The final stop is the last thing printed.
	ASSERT_GE(x.m_xStderr.size(), 9u);
	// The text is eight letters and a newline, hence 9; the size assertion keeps the subtraction
	// from wrapping on short output.
	EXPECT_EQ(x.m_xStderr.substr(x.m_xStderr.size() - 9), "Finished\n");
}

TEST(Vandrels, HelpListsTheHostOptions)
{
	const Test_ProgramResult x = Test_RunVandrels({"--help"});
	EXPECT_EQ(x.m_iExitStatus, 0);
	// A plain substring search: "--exec" is also found inside "--exec-at", so its own entry could
	// vanish unnoticed.
	for (const char* szOption : {"--disc", "--nand", "--headless", "--window", "--frames", "--input", "--dump-frames",
								 "--screenshot", "--audio-out", "--exec", "--exec-at", "--realtime", "--virtual-time",
								 "--mem1", "--mem2"})
		EXPECT_NE(x.m_xStdout.find(szOption), std::string::npos) << szOption;
}

TEST(Vandrels, BadOptionsAreRefusedBeforeStartUpWithTheirReason)
{
	std::vector<std::string> axTooManyShots;
	// The inclusive bound gives one pair too many: with a limit of 64, i runs from 0 to 64 and
	// makes 65.
	for (int i = 0; i <= HOST_MAX_SCREENSHOTS; ++i)
		axTooManyShots.insert(axTooManyShots.end(), {"--screenshot", std::to_string(i) + ":shot.png"});
	// Frames count from 0, so in the last case 10 frames end at frame 9 and a shot of frame 10 is
	// refused.
	const struct
	{
		std::vector<std::string> m_axArgs;
		const char* m_szReason;
	} axCases[] = {
		{{"--frames", "ten"}, "--frames takes a frame count"},
		{{"--mem1", "8"}, "memory sizes are from 16 to 2047 MB: --mem1\n"},
		{axTooManyShots, "at most 64 --screenshot options can be given"},
		{{"--screenshot", "1:"}, "--screenshot needs a file name"},
		{{"--screenshot", "10:shot.png", "--frames", "10"}, "--screenshot of frame 10 is past the last frame of --frames 10"},
	};
	for (const auto& rxCase : axCases)
	{
		const Test_ProgramResult x = Test_RunVandrels(rxCase.m_axArgs);
		// Every refusal shares this status, so only the reason text tells which check fired.
		EXPECT_EQ(x.m_iExitStatus, 64) << rxCase.m_szReason;
		EXPECT_NE(x.m_xStderr.find(rxCase.m_szReason), std::string::npos) << x.m_xStderr;
		EXPECT_EQ(x.m_xStderr.find("Registered error handlers"), std::string::npos) << rxCase.m_szReason;
	}
}
