// Setting a variable from text: what is stored and exactly what the console prints, per type.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"
#include "Tests/Support/Test_Console.h"

// Each case sends text through VarRepo::SetValue and checks three results: the accepted flag, the
// lines printed by the attempt, and the line the console shows for the variable afterwards. The
// fixture registers one variable per type by address, so its storage has to stay in place while
// the console is up. The table test tears down, resets the storage and sets up again for each
// case, so no case sees the value left by the one before. A separate test covers variables that
// SetValue turns down before looking at the text.
typedef Kelvo_CommandConsole_VarRepository VarRepo;

namespace
{
struct Storage_CommandConsoleSetValue
{
	bool m_bB = false;
	int m_iI = 5;
	float m_fF = 1.0f;
	unsigned int m_uU = 1;
	char16_t m_awcS[8] = u"old";
};

struct SetCase
{
	// Passed as typed, so its case may differ from the registered name: "t.int" still reaches
	// T.Int, and the console answers with the registered spelling.
	const char* m_szName;
	const char* m_szValue;
	// What SetValue reports through its third argument, not what it returns: for "seven" the call
	// returns true because the variable was found, while this flag is false.
	bool m_bAccepted;
	std::vector<std::string> m_axPrinted;
	std::string m_xShownAfter; // the variable's line afterwards
};

class Kelvo_CommandConsole_SetValue : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Kelvo_CommandConsole::EarlyInitialise();
		const auto AT_SHUTDOWN = Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN;
		Kelvo_CommandConsole::AddVar(u"T.Bool", &m_xStorage.m_bB, AT_SHUTDOWN, 0);
		Kelvo_CommandConsole::AddVar(u"T.Int", &m_xStorage.m_iI, 0, 10, AT_SHUTDOWN, 0);
		Kelvo_CommandConsole::AddVar(u"T.Float", &m_xStorage.m_fF, 0.0f, 2.0f, AT_SHUTDOWN, 0);
		// An upper limit of 2^31 reads as a negative signed word and refuses every value.
		Kelvo_CommandConsole::AddVar(u"T.Unsigned", &m_xStorage.m_uU, 0u, 0x80000000u, AT_SHUTDOWN, 0);
		VarRepo::Var::Data xData = {};
		xData.wszData = m_xStorage.m_awcS;
		// Counted in characters with the terminator included: 8 leaves room for 7, so "abcdefghij"
		// is stored as "abcdefg".
		xData.uBfrSize = 8;
		VarRepo::Add(u"T.String", VarRepo::Var::TYPE_STRING, xData, AT_SHUTDOWN, false);
	}
	void TearDown() override { Kelvo_CommandConsole::Shutdown(); }

	Storage_CommandConsoleSetValue m_xStorage;
};
} // namespace

// A refused value leaves the starting value from the storage struct, such as 5 for T.Int. The
// over-long string is the exception: it is reported as not accepted, yet its first 7 characters
// are stored.
const SetCase s_axCases[] = {
	SetCase{"T.Int", "7", true, {}, "T.Int: 7"},
	SetCase{"t.int", " 10 ", true, {}, "T.Int: 10"},
	SetCase{"T.Int", "11", false,
			{"Could not set integer variable 'T.Int' because value specified was outside permitted range.",
			 "Allowed range of T.Int: [0,10]"},
			"T.Int: 5"},
	SetCase{"T.Int", "-1", false,
			{"Could not set integer variable 'T.Int' because value specified was outside permitted range.",
			 "Allowed range of T.Int: [0,10]"},
			"T.Int: 5"},
	SetCase{"T.Int", "seven", false, {"Could not set integer variable 'T.Int' because value specified was invalid."},
			"T.Int: 5"},
	SetCase{"T.Unsigned", "5", false,
			{"Could not set integer variable 'T.Unsigned' because value specified was outside permitted range.",
			 "Allowed range of T.Unsigned: [0,-2147483648]"},
			"T.Unsigned: 1"},
	SetCase{"T.Float", "0.125", true, {}, "T.Float: 0.125000"},
	SetCase{"T.Float", "2.5", false,
			{"Could not set floating point variable 'T.Float' because value specified was outside permitted range.",
			 "Allowed range of T.Float: [0.0,2.0]"},
			"T.Float: 1.000000"},
	SetCase{"T.Float", "1e3", false,
			{"Could not set floating point variable 'T.Float' because value specified was invalid."},
			"T.Float: 1.000000"},
	SetCase{"T.Bool", "TRUE", true, {}, "T.Bool: true"},
	SetCase{"T.Bool", "1", true, {}, "T.Bool: true"},
	SetCase{"T.Bool", "yes", false, {"Could not set boolean variable 'T.Bool' because value specified was invalid."},
			"T.Bool: false"},
	SetCase{"T.String", "\"new one\"", true, {}, "T.String: new one"},
	SetCase{"T.String", "\"abcdefghij\"", false,
			{"Truncated setting of string variable 'T.String' because value specified was too long.",
			 "Allowed length of T.String: 7 characters"},
			"T.String: abcdefg"}
};

// Each case on fresh storage.
TEST_F(Kelvo_CommandConsole_SetValue, PrintsAndStoresPerType)
{
	for (const SetCase& rxCase : s_axCases)
	{
		SCOPED_TRACE(std::string(rxCase.m_szName) + " " + rxCase.m_szValue);
		// The framework has already run SetUp once, so each pass begins by undoing the previous
		// one; the framework's own TearDown then matches the last SetUp.
		TearDown();
		m_xStorage = Storage_CommandConsoleSetValue();
		SetUp();
		Kelvo_CommandConsole::ClearOutput();
		// Starts as the opposite of the expected answer, so a call that never writes the flag
		// fails the check.
		bool bAccepted = !rxCase.m_bAccepted;
		const std::u16string xName = Test_Widen(rxCase.m_szName), xValue = Test_Widen(rxCase.m_szValue);
		EXPECT_TRUE(VarRepo::SetValue(xName.c_str(), xValue.c_str(), &bAccepted));
		EXPECT_EQ(bAccepted, rxCase.m_bAccepted);
		// Compared before the name is run as a command, since that command prints a line of its
		// own.
		EXPECT_EQ(Test_ConsoleScrollBack(), rxCase.m_axPrinted);
		EXPECT_EQ(Test_ConsoleRun(rxCase.m_szName), std::vector<std::string>{rxCase.m_xShownAfter});
	}
}

TEST(Kelvo_CommandConsole_SetValueRefusals, MissingAndReadOnlyVariablesAreNotSet)
{
	Kelvo_CommandConsole::EarlyInitialise();
	// Registered by address, so it must stay alive until the Shutdown at the end of the test.
	int iValue = 1;
	Kelvo_CommandConsole::AddVar(u"T.RO", &iValue, 0, 10, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
	VarRepo::Find("T.RO")->m_bReadOnly = true;
	bool bAccepted = true;
	EXPECT_FALSE(VarRepo::SetValue(u"T.RO", u"2", &bAccepted));
	EXPECT_FALSE(VarRepo::SetValue(u"T.Missing", u"2", &bAccepted));
	EXPECT_TRUE(bAccepted); // untouched
	EXPECT_EQ(iValue, 1);
	// SetValue only returns false for a read-only variable; the message is checked through the
	// command line.
	EXPECT_EQ(Test_ConsoleRun("T.RO 2"), std::vector<std::string>{"Variable 'T.RO' is read-only."});
	EXPECT_EQ(Test_ConsoleRun("Help T.RO"),
			  (std::vector<std::string>{"no help available for var T.RO", "var is read-only"}));
	Kelvo_CommandConsole::Shutdown();
}
