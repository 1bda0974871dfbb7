// Console lines: splitting, the built-in commands with odd parameters, routing of output and the
// 64-line scroll-back.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_CmdList.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_IO.h"
#include "Kelvo/Independent/Interface/Kelvo_DebugVariableSystem.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Core.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Tests/Support/Test_Console.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Font.h"

// Feeds text lines to the console and checks three things about each: what it prints, whether it
// found a command or variable, and the result. The fixture starts the console and registers two
// recording commands and three variables for each test; the commands leave their last argument in
// file-level globals, which a test reads after the run. Test_ConsoleRun hands back a line's
// output, which by that route stays out of the scroll-back. Tests of the scroll-back therefore
// print directly or execute with a null output function, then read Test_ConsoleScrollBack.
typedef std::vector<std::string> Lines_CommandConsoleExecute;

namespace
{
// SetUp resets only g_iCalls among the recorded values, so a test has to run "Rec" itself before
// it reads this text.
std::u16string g_xLastParameter;
int g_iCalls = 0;
// Starts at a value that no test expects, so the 0 read after a bare "Count" has to come from a
// call.
unsigned int g_uLastUint = 99;
bool g_bLastNoParameter = false;
// Storage for the three variables. SetUp binds these but does not reassign them, so a line that
// changed one would upset the rows expecting true, 42 and 0.500000. The table's one write, 101 to
// T.Int, is outside 0 to 100 and is refused.
bool g_bB = true;
int g_iI = 42;
float g_fF = 0.5f;

bool RecordText(const char16_t* wszParameter, bool, bool)
{
	// Copies the text into an owned string, so the test can compare it after the console line has
	// finished.
	g_xLastParameter = wszParameter;
	++g_iCalls;
	return true;
}

bool RecordUint(unsigned int uValue, bool bNoParameter, bool)
{
	// The value and the flag are kept separately because a missing parameter also arrives as 0;
	// only the flag tells it from a typed 0.
	g_uLastUint = uValue;
	g_bLastNoParameter = bNoParameter;
	++g_iCalls;
	return true;
}

// Prints through the console from inside an output function.
void EchoingOutput(const char16_t* wszText) { Kelvo_CommandConsole::Printf(u"echo: %s", wszText); }

class Kelvo_CommandConsole_Execute : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Kelvo_CommandConsole::EarlyInitialise();
		// Goes to the command list directly, pairing CMDTYPE_WSTRING with the pfnWString member
		// that is filled; "Count" below takes the AddCmd route instead.
		Kelvo_CommandConsole_CmdList::Add(u"Rec", Kelvo_CommandConsole_CmdList::CMDTYPE_WSTRING,
										  Kelvo_CommandConsole_CmdList::CmdFn{.pfnWString = RecordText},
										  Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
		Kelvo_CommandConsole::AddCmd(u"Count", RecordUint, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
		Kelvo_CommandConsole::AddVar(u"T.Bool", &g_bB, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
		Kelvo_CommandConsole::AddVar(u"T.Int", &g_iI, 0, 100, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
		Kelvo_CommandConsole::AddVar(u"T.Float", &g_fF, 0.0f, 2.0f, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
		// Zeroed here so that the counts a test expects cover its own lines only.
		g_iCalls = 0;
	}
	// Everything above is registered as REMOVE_AT_SHUTDOWN, so this frees the names. Without it
	// the next SetUp would register duplicates, which the console refuses.
	void TearDown() override { Kelvo_CommandConsole::Shutdown(); }
};

struct LineCase
{
	const char* m_szLine;
	// Whether the line named a known command or variable, not whether it succeeded: "TimeScale
	// fast" is executed with a false result.
	bool m_bExecuted;
	// Compared only for executed lines; the false in the other rows is a placeholder.
	bool m_bResult;
	// The complete output in order, so an empty list means that the line must print nothing.
	Lines_CommandConsoleExecute m_axPrinted;
};
} // namespace

// TimeScale clamps, so 5 becomes 3.00 and -1 becomes 0.00, while FontScale and TextBorder refuse
// values outside their range: 0.3 passes and 0.29 does not. A bare "FontScale" prints 0.6 because
// the default 0.55 is shown with one decimal. Names match in any letter case but print as
// registered, so "t.int" answers "T.Int". Spaces and tabs alone are ignored silently, whereas a
// newline counts as a command and gives a syntax error.
const LineCase s_axLines[] = {
	LineCase{"TimeScale 5", true, true, {"Timescale set to 3.00"}},
	LineCase{"TimeScale -1", true, true, {"Timescale set to 0.00"}},
	LineCase{"TimeScale", true, true, {"Timescale = 1.00"}},
	LineCase{"TimeScale fast", true, false, {"TimeScale: ERROR: Invalid parameter."}},
	LineCase{"? TimeScale", true, true, {"TimeScale: sets game time scale"}},
	LineCase{"FontScale 0.3", true, true, {}},
	LineCase{"FontScale 0.29", true, false, {"value must be between 0.3 and 2.0."}},
	LineCase{"FontScale", true, true, {"    current font scale is 0.6."}},
	LineCase{"TextBorder 10.5", true, false, {"value must be between 0.0 and 10.0"}},
	LineCase{"TextBorder", true, true, {"cur border is 7.5."}},
	LineCase{"SetFont 1", true, false, {}},
	LineCase{"SetFont", true, true, {"sets font handle. out-of-range values will cause default font to be used"}},
	LineCase{"Count -3", true, false, {"Count: ERROR: Parameter cannot be negative."}},
	LineCase{"Help Clear", true, true, {"Clear", "    Clears the console."}},
	LineCase{"help nothing", true, false, {"Command 'nothing' not found."}},
	LineCase{"Help T.Float", true, true,
			 {"no help available for var T.Float", "Allowed range of T.Float: [0.0,2.0]"}},
	LineCase{"Help T.Bool", true, true,
			 {"no help available for var T.Bool", "Allowed range of T.Bool: true or false (can also use 0 or 1)"}},
	LineCase{"  ListCmds \t Li  ", true, true, {"Available console commands:", "    ListCmds", "    ListVars"}},
	LineCase{"ListVars t.", true, true, {"Available variables:", "    T.Bool", "    T.Float", "    T.Int"}},
	LineCase{"ListVars Zz", true, true, {"Available variables:", "    [none found matching specified prefix]"}},
	LineCase{"T.Bool", true, true, {"T.Bool: true"}},
	LineCase{"t.int", true, true, {"T.Int: 42"}},
	LineCase{"T.Float", true, true, {"T.Float: 0.500000"}},
	LineCase{"T.Int 101", true, false,
			 {"Could not set integer variable 'T.Int' because value specified was outside permitted range.",
			  "Allowed range of T.Int: [0,100]"}},
	LineCase{"Nope", false, false, {"Invalid command or variable 'Nope'."}},
	LineCase{"Nope 1", false, false, {"Invalid command or variable 'Nope'."}},
	LineCase{"\\\\", false, false, {"Invalid command or variable '\\\\'."}},
	LineCase{"\\\\Clear", false, false, {}},
	LineCase{"  \t ", false, false, {}},
	LineCase{" \n", false, false, {"Syntax error: command \"\n\" found."}}
};

TEST_F(Kelvo_CommandConsole_Execute, BuiltInsAndVariablesPrintTheSystemsOwnTexts)
{
	for (const LineCase& rxCase : s_axLines)
	{
		SCOPED_TRACE(rxCase.m_szLine);
		// The framework calls the fixture once per test, not per row, so each row restarts the
		// console by hand. Otherwise "FontScale 0.3" would still hold when the bare "FontScale"
		// row expects the default. The calls stay balanced with the framework's own SetUp before
		// and TearDown after.
		TearDown();
		SetUp();
		// Earlier rows set this static to 3.00 and 0.00, and the bare "TimeScale" row expects
		// 1.00.
		Kelvo_Timers::s_fGameTimeScale = 1.0f;
		// Seeded with the opposite of what is expected, so an output that the run leaves unwritten
		// fails the comparison.
		bool bExecuted = !rxCase.m_bExecuted, bResult = !rxCase.m_bResult;
		EXPECT_EQ(Test_ConsoleRun(rxCase.m_szLine, &bExecuted, &bResult), rxCase.m_axPrinted);
		EXPECT_EQ(bExecuted, rxCase.m_bExecuted);
		if (rxCase.m_bExecuted)
		{
			EXPECT_EQ(bResult, rxCase.m_bResult);
		}
	}
}

TEST_F(Kelvo_CommandConsole_Execute, LinesOf128CharactersOrMoreAreIgnoredWithALine)
{
	// "Rec " takes 4 characters and the parameter 123, which makes 127, the longest line accepted.
	const std::string xLine127 = "Rec " + std::string(123, 'x');
	ASSERT_EQ(xLine127.size(), 127u);
	bool bExecuted = false;
	Test_ConsoleRun(xLine127, &bExecuted);
	EXPECT_TRUE(bExecuted);
	EXPECT_EQ(g_xLastParameter, Test_Widen(std::string(123, 'x')));
	// Leading blanks are skipped before the length is taken.
	EXPECT_TRUE((Test_ConsoleRun("   " + xLine127, &bExecuted), bExecuted));
	// One call from the plain line and one from the line with three leading blanks, 130 characters
	// in all.
	EXPECT_EQ(g_iCalls, 2);

	const Lines_CommandConsoleExecute xIgnored{"Line ignored: it is longer than the 127 characters a console line holds."};
	// One more character makes 128, and the whole line is dropped rather than cut, so RecordText
	// is not called and the count below stays at 2.
	EXPECT_EQ(Test_ConsoleRun(xLine127 + "y", &bExecuted), xIgnored);
	EXPECT_FALSE(bExecuted);
	EXPECT_EQ(Test_ConsoleRun(xLine127 + std::string(10000, 'y'), &bExecuted), xIgnored);
	EXPECT_EQ(g_iCalls, 2);
}

TEST_F(Kelvo_CommandConsole_Execute, ParameterKeepsInnerWhiteSpaceAndLosesTrailing)
{
	// The leading tab and the blanks after the name are skipped and the trailing ones cut, but the
	// two spaces between a and b are part of the parameter.
	Test_ConsoleRun("\tRec   a  b \t ");
	EXPECT_EQ(g_xLastParameter, u"a  b");
	// A missing parameter reaches a text command as an empty string, not a null pointer;
	// RecordText relies on that when it assigns the pointer to a string.
	Test_ConsoleRun("Rec");
	EXPECT_EQ(g_xLastParameter, u"");
}

TEST_F(Kelvo_CommandConsole_Execute, UnsignedCommandWithoutParameterGetsZero)
{
	Test_ConsoleRun("Count");
	EXPECT_EQ(g_uLastUint, 0u);
	EXPECT_TRUE(g_bLastNoParameter);
	// The parameter is read as hexadecimal after 0x, hence 16.
	Test_ConsoleRun("Count 0x10");
	EXPECT_EQ(g_uLastUint, 16u);
	EXPECT_FALSE(g_bLastNoParameter);
}

TEST_F(Kelvo_CommandConsole_Execute, HelpWithoutTopicDescribesTheConsole)
{
	const Lines_CommandConsoleExecute axLines = Test_ConsoleRun("Help");
	// Stops the test if the count is wrong, since index 10 is read below.
	ASSERT_EQ(axLines.size(), 11u);
	EXPECT_EQ(axLines[0], "How to use the console:");
	EXPECT_EQ(axLines[1], "");
	EXPECT_EQ(axLines[10], "    Type '<var name> <value>' to set the value of a variable.");
}

TEST_F(Kelvo_CommandConsole_Execute, QuitRequestsShutdownThroughTheGamesHook)
{
	Vand_Core::s_ePendingGameState = VAND_GAMESTATE_VOID;
	EXPECT_EQ(Test_ConsoleRun("Quit"), Lines_CommandConsoleExecute{"Bye!"});
	EXPECT_EQ(Vand_Core::s_ePendingGameState, VAND_GAMESTATE_SHUTTING_DOWN);
	// Put back so that the next check can tell whether asking for help on Quit requests a shutdown
	// too.
	Vand_Core::s_ePendingGameState = VAND_GAMESTATE_VOID;
	EXPECT_EQ(Test_ConsoleRun("? Quit"), Lines_CommandConsoleExecute{"Closes the application."});
	EXPECT_EQ(Vand_Core::s_ePendingGameState, VAND_GAMESTATE_VOID);
}

TEST_F(Kelvo_CommandConsole_Execute, DVSOpensTheDebugVariableMenu)
{
	EXPECT_FALSE(Kelvo_CommandConsole::IsConsoleDown());
	EXPECT_EQ(Test_ConsoleRun("DVS"), Lines_CommandConsoleExecute{});
	EXPECT_TRUE(Kelvo_DebugVariableSystem::IsShown());
	// The menu has to stay open through the console's next update, not just until the command
	// returns.
	Kelvo_CommandConsole::Update();
	EXPECT_TRUE(Kelvo_DebugVariableSystem::IsShown());
}

// Routed output never reaches the scroll-back; what the output function prints through the console
// does, and the routing ends with the line.
TEST_F(Kelvo_CommandConsole_Execute, OutputFunctionTakesTheLinesOutput)
{
	Test_ConsoleRun("T.Int");
	EXPECT_EQ(Test_ConsoleScrollBack(), Lines_CommandConsoleExecute{});
	// The function receives "T.Int: 42" and prints it with a prefix. That inner Printf goes to the
	// scroll-back instead of back into the function, so it does not recurse.
	Kelvo_CommandConsole::Execute(u"T.Int", nullptr, EchoingOutput);
	EXPECT_EQ(Test_ConsoleScrollBack(), Lines_CommandConsoleExecute{"echo: T.Int: 42"});
	Kelvo_CommandConsole::Printf("after");
	EXPECT_EQ(Test_ConsoleScrollBack(), (Lines_CommandConsoleExecute{"echo: T.Int: 42", "after"}));
}

TEST_F(Kelvo_CommandConsole_Execute, ScrollBackKeepsTheLast64Lines)
{
	for (int i = 0; i < 70; ++i)
		Kelvo_CommandConsole::Printf("line %d", i);
	const Lines_CommandConsoleExecute axLines = Test_ConsoleScrollBack();
	ASSERT_EQ(axLines.size(), 64u);
	EXPECT_EQ(axLines.front(), "line 6");
	EXPECT_EQ(axLines.back(), "line 69");

	// A reset keeps the scroll-back; "Clear" empties it, and the next line starts it again.
	Kelvo_CommandConsole::Reset();
	EXPECT_EQ(Test_ConsoleScrollBack().size(), 64u);
	Kelvo_CommandConsole::Execute(u"Clear", nullptr, nullptr);
	EXPECT_EQ(Test_ConsoleScrollBack(), Lines_CommandConsoleExecute{});
	Kelvo_CommandConsole::Printf("fresh");
	EXPECT_EQ(Test_ConsoleScrollBack(), Lines_CommandConsoleExecute{"fresh"});
}

TEST_F(Kelvo_CommandConsole_Execute, PrintedTextIsCutAt127CharactersAndTrimmed)
{
	Kelvo_CommandConsole::Printf(u"%s", Test_Widen(std::string(200, 'a')).c_str());
	Kelvo_CommandConsole::Printf("tail  \t ");
	// One wide format takes both a char16_t and a char string for %s; when the result is narrowed
	// for comparison, U+00E9 becomes the single byte E9.
	Kelvo_CommandConsole::Printf(u"wide %s and narrow %s", u"\u00e9t\u00e9", "text");
	const Lines_CommandConsoleExecute axLines = Test_ConsoleScrollBack();
	ASSERT_EQ(axLines.size(), 3u);
	EXPECT_EQ(axLines[0], std::string(127, 'a'));
	EXPECT_EQ(axLines[1], "tail");
	EXPECT_EQ(axLines[2], "wide \xe9t\xe9 and narrow text");
}

// With a font, output splits where a line of the screen is full: the unit font at the console's scale 2
// gives 10 a letter and 6 a space, and the screen is 640 less a border of 7.5 spaces each side, 550.
// Eleven words of "abcd " fit (506); a twelfth would, but not the space after it. The last line ends at
// the terminator.
TEST_F(Kelvo_CommandConsole_Execute, OutputSplitsAtTheFontsWidths)
{
	Test_Disc xDisc;
	Kelvo_Font_System::Shutdown();
	ASSERT_TRUE(Test_LoadFont(xDisc, Test_UnitFont(), "unit"));
	// The viewport width is a static that outlives the fixture, so it is saved here and restored
	// at the end for later tests.
	const s32 iWidth = Kelvo_Viewport::Width;
	Kelvo_Viewport::Width = 640;
	Kelvo_CommandConsole::SetFontScale(2.0f);
	std::string xText;
	for (int i = 0; i < 24; ++i)
		xText += "abcd ";
	xText += "end";
	// The text has 24 x 5 + 3 = 123 characters, so the 127-character cut does not interfere. Its
	// 24 words split into 11, 11 and 2, the last two sharing a line with "end". The split lines
	// keep their trailing space.
	Kelvo_CommandConsole::Printf("%s", xText.c_str());
	std::string xEleven;
	for (int i = 0; i < 11; ++i)
		xEleven += "abcd ";
	EXPECT_EQ(Test_ConsoleScrollBack(), (Lines_CommandConsoleExecute{xEleven, xEleven, "abcd abcd end"}));
	Kelvo_Viewport::Width = iWidth;
	Kelvo_Font_System::Shutdown();
}

TEST_F(Kelvo_CommandConsole_Execute, DefaultDisplayKeepsNoOutputOfItsOwn)
{
	Kelvo_CommandConsole_IO* pxIO = Kelvo_CommandConsole::GetIO();
	ASSERT_NE(pxIO, nullptr);
	EXPECT_FALSE(pxIO->CanArchiveOutput());
	EXPECT_TRUE(pxIO->CanBeHidden());
	const char16_t* wszText = u"any text fits while no font is loaded";
	// The split point is a pointer into the text passed in, here 37 characters along, so without a
	// font the text stays on one line.
	EXPECT_EQ(pxIO->GetLineSplitPoint(wszText), wszText + 37) << "the split lands on the terminator";
	EXPECT_FLOAT_EQ(Kelvo_CommandConsole::GetFontScale(), 0.55f);
}
