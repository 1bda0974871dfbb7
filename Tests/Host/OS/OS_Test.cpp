// The stops and the options of the host layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/OS/Host_Exit.h"
#include "Host/OS/Host_Options.h"
#include "Host/OS/Host_Restart.h"
#include "Host/OS/OS.h"
#include "Tests/Support/Test_Paths.h"

TEST(OSDeathTest, PanicStopsWithItsStatusAndFinishedIsTheNormalEnd)
{
	// Each statement runs in a child process, so ending the program does not end the tests. This
	// panic exits with the finished status and prints its bare message; the one below it gets the
	// file, the line and "Panic:" in front.
	EXPECT_EXIT(OSPanic("Kelvo_Wii_Main", 171, "Finished\n"), ::testing::ExitedWithCode(HOST_EXIT_FINISHED),
				"^Finished\n$");
	EXPECT_EXIT(OSPanic("Some_File", 12, "went wrong %d\n", 7), ::testing::ExitedWithCode(HOST_EXIT_PANIC),
				"Some_File:12: Panic: went wrong 7");
	EXPECT_EXIT(OSFatal({255, 255, 255, 0}, {128, 0, 0, 0}, "Out of MEM1 memory"),
				::testing::ExitedWithCode(HOST_EXIT_FATAL), "^Out of MEM1 memory\n$");
}

// There is no system menu to return to: the program ends, as it does when it finishes.
TEST(OSDeathTest, TheReturnToTheSystemMenuEndsTheProgramWithStatus0)
{
	EXPECT_EXIT(OSReturnToMenu(), ::testing::ExitedWithCode(HOST_EXIT_FINISHED), "^Returning to the system menu: the program ends\n$");
}

namespace
{
struct ParsedOptions
{
	bool m_bOk;
	Host_Options m_xOptions;
};

// Parses a command line into fresh options and gives them back, leaving the process's options as
// they were.
ParsedOptions Parse(std::vector<std::string> axArgs)
{
	static std::vector<std::string> s_axKeep; // argv strings must outlive the options
	// The static holds one command line at a time. The next call replaces it, so text pointers in
	// an earlier result have to be read before parsing again.
	s_axKeep = std::move(axArgs);
	// The program's name goes in before any pointer is taken: inserting at the front moves the
	// strings, which would leave pointers collected earlier stale.
	s_axKeep.insert(s_axKeep.begin(), "vandrels");
	std::vector<char*> apszArgv;
	for (std::string& rx : s_axKeep)
		apszArgv.push_back(rx.data());
	// Parsing writes into the process-wide options, so they are saved, reset to defaults for this
	// call, copied out as the result, and only then put back.
	const Host_Options xSaved = Host_GetOptions();
	Host_GetOptions() = Host_Options{};
	ParsedOptions xResult;
	xResult.m_bOk = Host_ParseOptions(static_cast<int>(apszArgv.size()), apszArgv.data());
	xResult.m_xOptions = Host_GetOptions();
	Host_GetOptions() = xSaved;
	return xResult;
}
} // namespace

TEST(Host_Options, ParsesEveryOption)
{
	const ParsedOptions x = Parse({"--disc", Test_BinaryDir(), "--nand", "n", "--headless", "--frames", "30", "--input", "in.txt",
								   "--dump-frames", "frames", "--screenshot", "12:a.png", "--audio-out", "o.wav",
								   "--exec", "TimeScale 0.5", "--exec", "Quit", "--exec-at", "40:Game.TimeScale 1",
								   "--realtime", "--mem1", "64", "--mem2", "128", "--draw-every-frame"});
	ASSERT_TRUE(x.m_bOk);
	const Host_Options& o = x.m_xOptions;
	EXPECT_STREQ(o.m_szDisc, Test_BinaryDir());
	EXPECT_STREQ(o.m_szNand, "n");
	EXPECT_TRUE(o.m_bHeadless);
	EXPECT_EQ(o.m_iFrames, 30);
	EXPECT_STREQ(o.m_szInput, "in.txt");
	EXPECT_STREQ(o.m_szDumpFrames, "frames");
	EXPECT_TRUE(o.m_bDrawEveryFrame);
	ASSERT_EQ(o.m_iNumScreenshots, 1);
	// "12:a.png" is split at the colon into frame 12 and the text "a.png"; "--exec-at" takes the
	// same form.
	EXPECT_EQ(o.m_axScreenshots[0].m_uFrame, 12u);
	EXPECT_STREQ(o.m_axScreenshots[0].m_szText, "a.png");
	EXPECT_STREQ(o.m_szAudioOut, "o.wav");
	ASSERT_EQ(o.m_iNumExec, 2);
	EXPECT_STREQ(o.m_aszExec[0], "TimeScale 0.5");
	EXPECT_STREQ(o.m_aszExec[1], "Quit");
	ASSERT_EQ(o.m_iNumExecAt, 1);
	EXPECT_EQ(o.m_axExecAt[0].m_uFrame, 40u);
	EXPECT_STREQ(o.m_axExecAt[0].m_szText, "Game.TimeScale 1");
	// "--realtime" wins over the virtual time that "--headless" would otherwise bring, as the next
	// test shows.
	EXPECT_FALSE(o.m_bVirtualTime);
	EXPECT_EQ(o.m_uMem1MB, 64u);
	EXPECT_EQ(o.m_uMem2MB, 128u);
}

TEST(Host_Options, HeadlessDefaultsToVirtualTime)
{
	const ParsedOptions x = Parse({"--headless"});
	ASSERT_TRUE(x.m_bOk);
	EXPECT_TRUE(x.m_xOptions.m_bVirtualTime);
	// With no "--frames" the count stays at -1; a negative count such as -3 on the command line is
	// refused.
	EXPECT_EQ(x.m_xOptions.m_iFrames, -1);
	EXPECT_FALSE(x.m_xOptions.m_bDrawEveryFrame);
}

TEST(Host_Options, RefusesBadOptions)
{
	// The rows cover an unknown option, a missing value, counts that are not a number or are
	// negative, memory sizes that are not accepted, frame lines lacking the frame or the colon,
	// and disc paths that do not name a folder.
	const std::vector<std::vector<std::string>> axBad = {
		{"--bogus"},		  {"--disc"},		  {"--frames", "x"},   {"--frames", "-3"}, {"--mem1", "2048"},
		{"--mem2", "8"},	  {"--screenshot", "a.png"}, {"--exec-at", ":x"}, {"--exec-at", "12"},
		{"--disc", std::string(Test_BinaryDir()) + "/no such folder"}, {"--disc", std::string(Test_BinaryDir()) + "/CMakeCache.txt"},
	};
	for (const auto& axArgs : axBad)
		EXPECT_FALSE(Parse(axArgs).m_bOk) << axArgs[0];
}

namespace
{
// Counts the calls to either fake probe, which shows not only what was chosen but whether a
// display was tried at all.
int s_iProbes = 0;
bool DisplayThere(const char**)
{
	++s_iProbes;
	return true;
}
// The reason written here comes back in brackets at the end of the parser's error line.
bool NoDisplay(const char** pszWhy)
{
	++s_iProbes;
	*pszWhy = "test: none";
	return false;
}
} // namespace

// A window with "--window", or with neither option when a display opens; headless otherwise. The
// time source follows the sink unless an option names it.
TEST(Host_Options, TheSinkIsAWindowWhenADisplayOpens)
{
	struct Row
	{
		std::vector<std::string> m_axArgs;
		Host_DisplayProbe m_pfnProbe;
		// For a row that must fail, the headless and virtual-time values are not compared, because
		// the loop moves on after checking the error line.
		bool m_bOk, m_bHeadless, m_bVirtualTime;
		int m_iProbes;
	};
	// With no display, an empty command line falls back to headless and virtual time, while
	// "--window" makes parsing fail. "--headless" wins over "--window" and skips the probe, hence
	// the 0 in the last row.
	const Row axRows[] = {
		{{}, DisplayThere, true, false, false, 1},
		{{}, NoDisplay, true, true, true, 1},
		{{"--window"}, DisplayThere, true, false, false, 1},
		{{"--window"}, NoDisplay, false, true, true, 1},
		{{"--headless"}, DisplayThere, true, true, true, 0},
		{{"--window", "--virtual-time"}, DisplayThere, true, false, true, 1},
		{{"--window", "--headless"}, DisplayThere, true, true, true, 0},
	};
	for (const Row& rx : axRows)
	{
		s_iProbes = 0;
		// The setter returns the probe it replaces, which goes back in straight after the parse so
		// that later tests do not inherit this row's fake.
		const Host_DisplayProbe pfnOld = Host_SetDisplayProbe(rx.m_pfnProbe);
		::testing::internal::CaptureStderr();
		const ParsedOptions x = Parse(rx.m_axArgs);
		const std::string xErr = ::testing::internal::GetCapturedStderr();
		Host_SetDisplayProbe(pfnOld);
		const size_t uRow = size_t(&rx - axRows);
		EXPECT_EQ(x.m_bOk, rx.m_bOk) << "row " << uRow;
		EXPECT_EQ(s_iProbes, rx.m_iProbes) << "row " << uRow;
		if (!x.m_bOk)
		{
			EXPECT_EQ(xErr, "vandrels: --window: no display can be opened (test: none)\n");
			continue;
		}
		EXPECT_EQ(x.m_xOptions.m_bHeadless, rx.m_bHeadless) << "row " << uRow;
		EXPECT_EQ(x.m_xOptions.m_bVirtualTime, rx.m_bVirtualTime) << "row " << uRow;
	}
}

// The command line a restart starts over with: "--frames" becomes the frames left, and the run's frames
// so far are passed on (screenshots count the whole run, so all stay); values that look like options
// are passed on as values; with no frames left, none.
TEST(OSReset, ARestartIsToldTheFramesLeft)
{
	typedef std::vector<std::string> Args;
	// In the first row 30 of 100 frames are used, so 70 are left and 30 are passed on. In the last
	// row 40 frames came before this run: 20 more make 60, and 60 - 20 leaves 40. An empty list is
	// the answer when nothing is left.
	const struct
	{
		Args m_axGiven;
		u32 m_uUsed;
		Args m_axRestarted;
	} axCases[] = {
		{{"vandrels", "--frames", "100", "--headless"}, 30,
		 {"vandrels", "--frames", "70", "--headless", "--run-frames-before", "30"}},
		{{"vandrels", "--screenshot", "10:a.png", "--screenshot", "80:b.png", "--frames", "100"}, 30,
		 {"vandrels", "--screenshot", "10:a.png", "--screenshot", "80:b.png", "--frames", "70", "--run-frames-before", "30"}},
		{{"vandrels", "--exec", "--frames", "--frames", "50"}, 10,
		 {"vandrels", "--exec", "--frames", "--frames", "40", "--run-frames-before", "10"}},
		{{"vandrels", "--frames", "100"}, 100, {}},
		{{"vandrels", "--headless", "--screenshot", "500:c.png"}, 300,
		 {"vandrels", "--headless", "--screenshot", "500:c.png", "--run-frames-before", "300"}},
		{{"vandrels", "--frames", "60", "--run-frames-before", "40"}, 20,
		 {"vandrels", "--frames", "40", "--run-frames-before", "60"}},
	};
	for (const auto& rxCase : axCases)
	{
		// Parse puts the program's name in front itself, so it is dropped here to avoid having it
		// twice.
		const ParsedOptions xParsed = Parse(Args(rxCase.m_axGiven.begin() + 1, rxCase.m_axGiven.end()));
		ASSERT_TRUE(xParsed.m_bOk);
		const Host_Options xSaved = Host_GetOptions();
		Host_GetOptions() = xParsed.m_xOptions;
		// Works on a copy because the table is const, while argv needs pointers to writable text.
		Args axGiven = rxCase.m_axGiven;
		std::vector<char*> apszArgv;
		for (std::string& rx : axGiven)
			apszArgv.push_back(rx.data());
		EXPECT_EQ(Host_RestartArguments(int(apszArgv.size()), apszArgv.data(), rxCase.m_uUsed), rxCase.m_axRestarted)
			<< rxCase.m_axGiven.size() << " arguments, " << rxCase.m_uUsed << " frames used";
		Host_GetOptions() = xSaved;
	}
}

// A test's hook takes a restart instead of starting the program over.
TEST(OSReset, ARestartHookRecordsTheRestart)
{
	// Starts at 99 so that a hook that never ran cannot pass for one given code 0; being static,
	// it can be used by the lambda without a capture.
	static u32 s_uCode = 99;
	const Host_RestartHook pfnOld = Host_SetRestartHook([](u32 uCode) { s_uCode = uCode; });
	OSRestart(0);
	EXPECT_EQ(s_uCode, 0u);
	// Putting the old hook back returns the one it replaces, so a non-null result shows that the
	// restart left the test's hook in place.
	EXPECT_EQ(Host_SetRestartHook(pfnOld) != nullptr, true);
}

TEST(OSReset, AReturnToMenuHookRecordsTheReturn)
{
	static int s_iCalls = 0;
	const Host_ReturnToMenuHook pfnOld = Host_SetReturnToMenuHook([] { ++s_iCalls; });
	// With a hook set the call returns here, whereas without one it ends the program, as the death
	// test above shows.
	OSReturnToMenu();
	EXPECT_EQ(s_iCalls, 1);
	EXPECT_NE(Host_SetReturnToMenuHook(pfnOld), nullptr);
}
