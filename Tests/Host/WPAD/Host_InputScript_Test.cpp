// The input script: which remote is there, what it holds and where its sensors are, frame by frame;
// bad lines reported and skipped.
#include "Host/WPAD/Host_InputScript.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/WPAD/wpad.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

using ::testing::HasSubstr;

// Feeds script text to a Host_InputScript and compares what it gives back for a channel and a
// frame. Text goes in through Parse, or from disk through Load; GetNumStatements tells how many
// lines were accepted, and GetState returns the remote as it stands in a frame. A script line
// names the frame first and then the channel, while GetState takes the channel first. Complaints
// go to stderr, so the cases about bad input start a capture just before the call and collect it
// just after. The tests share no state, as they build their own scripts.
TEST(Host_InputScript, SettingsHoldUntilChangedAndOffForgetsTheRemote)
{
	Host_InputScript xScript;
	xScript.Parse("# two remotes\n"
				  "2 0 buttons=A,b stick=0.5,-0.25   # remote 0 appears\n"
				  "\n"
				  "4 0 acc=0.1,-0.9,0.2 pointer=-0.5,1\n"
				  "4 1 nunchuk=off buttons=HOME\n"
				  "6 0 buttons=none nacc=1,2,3\n"
				  "8 0 off\n"
				  "9 0 on\n",
		"t");
	// The comment line and the empty line count for nothing, and the comment behind the first
	// statement is cut off.
	EXPECT_EQ(xScript.GetNumStatements(), 6u);

	// Channel 0 is first named at frame 2, so in frame 1 its remote is not there yet.
	EXPECT_FALSE(xScript.GetState(0, 1).m_bConnected);
	const Host_RemoteState xAt2 = xScript.GetState(0, 2);
	// No "on" was written: a line with settings connects the remote by itself, and the nunchuk is
	// attached unless turned off. The lower-case "b" counts as B.
	EXPECT_TRUE(xAt2.m_bConnected);
	EXPECT_TRUE(xAt2.m_bNunchuk);
	EXPECT_EQ(xAt2.m_uHold, WPAD_BUTTON_A | WPAD_BUTTON_B);
	EXPECT_FLOAT_EQ(xAt2.m_afStick[0], 0.5f);
	EXPECT_FLOAT_EQ(xAt2.m_afStick[1], -0.25f);
	EXPECT_FLOAT_EQ(xAt2.m_afAcc[1], -1.0f); // the default until set

	// Frame 5 has no line of its own. Its state is the sum of earlier ones: buttons and stick from
	// frame 2, acceleration and pointer from frame 4.
	const Host_RemoteState xAt5 = xScript.GetState(0, 5);
	EXPECT_EQ(xAt5.m_uHold, WPAD_BUTTON_A | WPAD_BUTTON_B);
	EXPECT_FLOAT_EQ(xAt5.m_afAcc[2], 0.2f);
	EXPECT_FLOAT_EQ(xAt5.m_afPointer[0], -0.5f);
	EXPECT_FLOAT_EQ(xAt5.m_afStick[0], 0.5f);

	const Host_RemoteState xAt7 = xScript.GetState(0, 7);
	EXPECT_EQ(xAt7.m_uHold, 0u);
	EXPECT_FLOAT_EQ(xAt7.m_afNunchukAcc[2], 3.0f);

	// "off" already counts in its own frame, not from the one after.
	EXPECT_FALSE(xScript.GetState(0, 8).m_bConnected);
	const Host_RemoteState xAt9 = xScript.GetState(0, 9);
	EXPECT_TRUE(xAt9.m_bConnected);
	EXPECT_FLOAT_EQ(xAt9.m_afStick[0], 0.0f); // "off" returned it to the defaults
	EXPECT_FLOAT_EQ(xAt9.m_afNunchukAcc[2], 0.0f);

	// The last line for channel 1 is at frame 4 and still holds at frame 100; the lines for
	// channel 0 in between left it alone.
	const Host_RemoteState xOther = xScript.GetState(1, 100);
	EXPECT_TRUE(xOther.m_bConnected);
	EXPECT_FALSE(xOther.m_bNunchuk);
	EXPECT_EQ(xOther.m_uHold, WPAD_BUTTON_HOME);
	EXPECT_FALSE(xScript.GetState(2, 100).m_bConnected);

	// Asking for an earlier frame replays from the start.
	EXPECT_EQ(xScript.GetState(0, 3).m_uHold, WPAD_BUTTON_A | WPAD_BUTTON_B);
}

TEST(Host_InputScript, EveryButtonHasItsName)
{
	Host_InputScript xScript;
	xScript.Parse("0 3 buttons=A,B,C,Z,UP,DOWN,LEFT,RIGHT,PLUS,MINUS,1,2,HOME\n", "t");
	// Thirteen names must give thirteen different bits, and 0xFF1F has 8 + 5 set. A name that
	// shares another's bit would leave a gap.
	EXPECT_EQ(xScript.GetState(3, 0).m_uHold, 0xFF1Fu);
}

TEST(Host_InputScript, BadLinesAreReportedAndSkipped)
{
	struct Case
	{
		const char* m_szLine;
		const char* m_szReason;
	};
	// The reasons are matched as substrings, so some rows give only the beginning of the message.
	const Case axCases[] = {
		{"5 0", "needs a frame, a channel and at least one setting"},
		{"x 0 on", "the frame \"x\" is not a whole number"},
		{"-1 0 on", "the frame \"-1\" is not a whole number"},
		{"99999999999 0 on", "the frame \"99999999999\" is not a whole number"},
		{"5 4 on", "the channel \"4\" is not 0 to 3"},
		{"5 0 jump", "unknown setting \"jump\""},
		{"5 0 wobble=1", "unknown setting \"wobble=\""},
		{"5 0 buttons=A,Q", "unknown button \"Q\""},
		{"5 0 buttons=", "\"buttons=\" needs button names or \"none\""},
		{"5 0 buttons=A,", "\"buttons=\" needs button names or \"none\""},
		{"5 0 stick=1.5,0", "\"stick=\" takes 2 numbers from -1 to 1, not \"1.5,0\""},
		{"5 0 stick=0.5", "\"stick=\" takes 2 numbers"},
		{"5 0 acc=1,2,3,4", "\"acc=\" takes 3 numbers from -8 to 8"},
		{"5 0 acc=1,nan,3", "\"acc=\" takes 3 numbers"},
		{"5 0 pointer=1,,2", "\"pointer=\" takes 2 numbers"},
		{"5 0 nunchuk=maybe", "\"nunchuk=\" takes on or off"},
		{"5 0 off buttons=A", "\"off\" stands alone"},
		{"3 0 buttons=B", "frame 3 comes before frame 4 of an earlier line"},
	};
	for (const Case& rxCase : axCases)
	{
		Host_InputScript xScript;
		const std::string sText = std::string("4 0 buttons=A\n") + rxCase.m_szLine + "\n6 0 buttons=2\n";
		::testing::internal::CaptureStderr();
		xScript.Parse(sText.c_str(), "bad.txt");
		const std::string sOut = ::testing::internal::GetCapturedStderr();
		EXPECT_THAT(sOut, HasSubstr(std::string("Input script bad.txt line 2: ") + rxCase.m_szReason)) << rxCase.m_szLine;
		EXPECT_THAT(sOut, HasSubstr("; line skipped\n")) << rxCase.m_szLine;
		EXPECT_EQ(xScript.GetNumStatements(), 2u) << rxCase.m_szLine;
		// Frame 5 is where most of the bad lines would act. A still held there shows that nothing
		// of them was applied, not even the good "A" part or the "off" in front of the error.
		EXPECT_EQ(xScript.GetState(0, 5).m_uHold, WPAD_BUTTON_A) << rxCase.m_szLine;
		EXPECT_EQ(xScript.GetState(0, 6).m_uHold, WPAD_BUTTON_2) << rxCase.m_szLine;
	}
}

// A huge bad value is quoted by its first 80 characters and "...": the report stays one short line.
TEST(Host_InputScript, AReportQuotesAtMost80CharactersOfTheBadValue)
{
	const std::string sHuge(1 << 20, 'Q'), sFirst80(80, 'Q');
	// The huge value lands in three places that are quoted by different messages: a button name, a
	// setting and the frame number.
	for (const std::string& sLine : {"5 0 buttons=" + sHuge, "5 0 " + sHuge, sHuge + " 0 on"})
	{
		Host_InputScript xScript;
		::testing::internal::CaptureStderr();
		xScript.Parse(sLine + "\n", "huge.txt");
		const std::string sOut = ::testing::internal::GetCapturedStderr();
		EXPECT_THAT(sOut, HasSubstr("\"" + sFirst80 + "...\"")) << sLine.substr(0, 12);
		EXPECT_LT(sOut.size(), 200u) << sLine.substr(0, 12);
	}
	Host_InputScript xScript;
	::testing::internal::CaptureStderr();
	// Exactly 80 characters is the limit case: the closing quote must follow at once, without the
	// dots.
	xScript.Parse("5 0 buttons=" + sFirst80 + "\n", "exact.txt");
	EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("unknown button \"" + sFirst80 + "\";"))
		<< "80 characters are quoted whole";
}

// A NUL byte is read as part of its line, which is reported and skipped; the lines after it play on.
TEST(Host_InputScript, ALineHoldingANulByteIsReportedAndSkippedAndTheRestOfTheFileIsRead)
{
	const std::string xPath = Test_ScratchDir("Host_InputScript_Nul") + "/nul.txt";
	// The length is given because a string built from a plain literal would end at the first NUL.
	// The lines take 14 + 19 + 2 + 14 = 49 bytes; change the text and this number must change too.
	const std::string xText("4 0 buttons=A\n5 0 buttons=B\0junk\n\0\n6 0 buttons=2\n", 49);
	Tool_WriteFile(xPath, std::vector<u8>(xText.begin(), xText.end()));
	Host_InputScript xScript;
	::testing::internal::CaptureStderr();
	// Skipped lines do not make Load fail.
	EXPECT_TRUE(xScript.Load(xPath.c_str()));
	const std::string xOut = ::testing::internal::GetCapturedStderr();
	EXPECT_THAT(xOut, HasSubstr("Input script " + xPath + " line 2: holds a NUL byte; line skipped\n"));
	EXPECT_THAT(xOut, HasSubstr("Input script " + xPath + " line 3: holds a NUL byte; line skipped\n"));
	EXPECT_EQ(xScript.GetNumStatements(), 2u);
	// B stands before the NUL in its line and still must not take effect.
	EXPECT_EQ(xScript.GetState(0, 5).m_uHold, WPAD_BUTTON_A);
	EXPECT_EQ(xScript.GetState(0, 6).m_uHold, WPAD_BUTTON_2);
}

TEST(Host_InputScript, AFileThatCannotBeReadGivesNoRemotes)
{
	Host_InputScript xScript;
	// The script holds a remote before the load, so the checks below show that a failed Load
	// empties it instead of keeping the old statements.
	xScript.Parse("0 0 on\n", "t");
	::testing::internal::CaptureStderr();
	EXPECT_FALSE(xScript.Load("/nonexistent/input.txt"));
	EXPECT_EQ(::testing::internal::GetCapturedStderr(),
		"Input script /nonexistent/input.txt cannot be read; no scripted input\n");
	EXPECT_EQ(xScript.GetNumStatements(), 0u);
	EXPECT_FALSE(xScript.GetState(0, 0).m_bConnected);
	::testing::internal::CaptureStderr();
	// A directory can be opened on some systems and fails only when read; it must end in the same
	// message.
	EXPECT_FALSE(xScript.Load("/"));
	EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Input script / cannot be read; no scripted input\n");
}
