// The registry of console names: one case-insensitive namespace for commands and variables, the
// "Unclassified." prefix, removal at reset and shutdown, and the typed reads and writes by name.
#include <gtest/gtest.h>

#include <functional>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_CmdList.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"
#include "Tests/Support/Test_Console.h"

// Exercises the registry behind console commands and variables: which registrations are accepted,
// how names are looked up, when they are removed, and how values are read and written by name.
// Commands and variables sit in separate linked lists but share one set of names, so each kind of
// registration is tried against the other. Variables are bound to file-level or local storage, and
// the tests check both the call's return value and the storage behind it. The fixture starts the
// console before each test and shuts it down afterwards, which empties both lists.
typedef Kelvo_CommandConsole_VarRepository VarRepo;
typedef Kelvo_CommandConsole_CmdList CmdList;

namespace
{
// The registry keeps the addresses of these and writes through them. They keep their values from
// one test to the next, so a test that depends on a starting value assigns it first.
bool g_bB_CommandConsoleRegistry = false;
int g_iI_CommandConsoleRegistry = 0;
float g_fF_CommandConsoleRegistry = 0.0f;
unsigned int g_uU = 0;

// Serves as a valid function to register; the tests here do not run it.
bool NoCommand(bool) { return true; }

constexpr Kelvo_CommandConsole::REMOVE AT_RESET = Kelvo_CommandConsole::REMOVE_AT_RESET;
constexpr Kelvo_CommandConsole::REMOVE AT_SHUTDOWN = Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN;

class Kelvo_CommandConsole_Registry : public ::testing::Test
{
protected:
	void SetUp() override { Kelvo_CommandConsole::EarlyInitialise(); }
	void TearDown() override { Kelvo_CommandConsole::Shutdown(); }

	static std::vector<std::string> VariableNames()
	{
		std::vector<std::string> axNames;
		// Follows the list's own links, so the names come back in stored order and the comparison
		// checks the sorting as well as the contents.
		for (const VarRepo::Var* pxVar = VarRepo::s_pxRoot; pxVar; pxVar = pxVar->m_pxNext)
			axNames.push_back(Test_Narrow(pxVar->m_wszName));
		return axNames;
	}
};

struct RegistrationStep
{
	const char* m_szWhat;
	// Wrapping the call lets the different AddVar and AddCmd overloads share one table, and delays
	// each registration until the loop reaches its row.
	std::function<bool()> m_fnRegister;
	bool m_bRegistered;
};
} // namespace

// Each step runs on what the earlier ones registered.
TEST_F(Kelvo_CommandConsole_Registry, RegistrationRules)
{
	// An undotted variable name is filed under "Unclassified.", so a variable called Clear does
	// not collide with the built-in command, while a command keeps its bare name and CLEAR does.
	// The casts on the null pointers pick an overload. The last row is refused for its hash alone,
	// although its name is new.
	const RegistrationStep axSteps[] = {
		{"a dotted variable", [] { return Kelvo_CommandConsole::AddVar(u"Test.Speed", &g_fF_CommandConsoleRegistry, 0, 1, AT_SHUTDOWN, 0); }, true},
		{"the same name in other letter case",
		 [] { return Kelvo_CommandConsole::AddVar(u"test.SPEED", &g_iI_CommandConsoleRegistry, 0, 1, AT_SHUTDOWN, 0); }, false},
		{"a command under a variable's name",
		 [] { return Kelvo_CommandConsole::AddCmd(u"TEST.speed", NoCommand, AT_SHUTDOWN, 0); }, false},
		{"a command", [] { return Kelvo_CommandConsole::AddCmd(u"Test.Cmd", NoCommand, AT_SHUTDOWN, 0); }, true},
		{"a variable under a command's name",
		 [] { return Kelvo_CommandConsole::AddVar(u"TEST.CMD", &g_bB_CommandConsoleRegistry, AT_SHUTDOWN, 0); }, false},
		{"a variable named like a built-in, filed as Unclassified.Clear",
		 [] { return Kelvo_CommandConsole::AddVar(u"Clear", &g_bB_CommandConsoleRegistry, AT_SHUTDOWN, 0); }, true},
		{"a command named like a built-in in other letter case",
		 [] { return Kelvo_CommandConsole::AddCmd(u"CLEAR", NoCommand, AT_SHUTDOWN, 0); }, false},
		{"an empty name", [] { return Kelvo_CommandConsole::AddVar(u"", &g_bB_CommandConsoleRegistry, AT_SHUTDOWN, 0); }, false},
		{"no name", [] { return Kelvo_CommandConsole::AddVar(nullptr, &g_bB_CommandConsoleRegistry, AT_SHUTDOWN, 0); }, false},
		{"no storage", [] { return Kelvo_CommandConsole::AddVar(u"Test.None", static_cast<bool*>(nullptr), AT_SHUTDOWN, 0); }, false},
		{"no function",
		 [] { return Kelvo_CommandConsole::AddCmd(u"Test.NoFn", static_cast<bool (*)(bool)>(nullptr), AT_SHUTDOWN, 0); },
		 false},
		{"a name", [] { return Kelvo_CommandConsole::AddVar(u"Test.a_", &g_uU, 0u, 9u, AT_SHUTDOWN, 0); }, true},
		{"another name with the same hash", [] { return Kelvo_CommandConsole::AddVar(u"Test.b@", &g_bB_CommandConsoleRegistry, AT_SHUTDOWN, 0); },
		 false},
	};
	// The last step depends on this collision: if the hash function changed and the two differed,
	// that registration would be a plain new name and succeed.
	ASSERT_EQ(Kelvo_GetHashID("Test.a_"), Kelvo_GetHashID("Test.b@"));
	// Four steps succeed, but Test.Cmd is a command, so three variables remain in the list.
	// Test.a_ comes before Test.Speed only because letter case is ignored; by character code, S
	// would sort before a.
	for (const RegistrationStep& rxStep : axSteps)
		EXPECT_EQ(rxStep.m_fnRegister(), rxStep.m_bRegistered) << rxStep.m_szWhat;
	// Sorted without regard to letter case; the timers' variable is not registered in this fixture.
	EXPECT_EQ(VariableNames(), (std::vector<std::string>{"Test.a_", "Test.Speed", "Unclassified.Clear"}));
}

TEST_F(Kelvo_CommandConsole_Registry, UndottedNameIsAddressedByItsFullName)
{
	g_fF_CommandConsoleRegistry = 1.5f;
	ASSERT_TRUE(Kelvo_CommandConsole::AddVar(u"Foo", &g_fF_CommandConsoleRegistry, 0.0f, 2.0f, AT_SHUTDOWN, 0));
	// Reading by the bare name does not add the prefix. The storage holds 1.5, so 0 here means
	// that the name was not found.
	EXPECT_EQ(VarRepo::GetFloatValue("Foo"), 0.0f);
	EXPECT_EQ(VarRepo::GetFloatValue("Unclassified.Foo"), 1.5f);
	EXPECT_EQ(VarRepo::GetFloatValue("UNCLASSIFIED.FOO"), 1.5f);
	// Removal needs the full name too, though in any letter case.
	EXPECT_FALSE(Kelvo_CommandConsole::RemoveVar(u"Foo"));
	EXPECT_TRUE(Kelvo_CommandConsole::RemoveVar(u"unclassified.foo"));
	EXPECT_EQ(VarRepo::Find("Unclassified.Foo"), nullptr);
}

TEST_F(Kelvo_CommandConsole_Registry, ResetRemovesLevelNamesAndShutdownEverything)
{
	// One variable and one command for each lifetime, so the reset can be seen to separate them in
	// both lists.
	ASSERT_TRUE(Kelvo_CommandConsole::AddVar(u"Level.Var", &g_iI_CommandConsoleRegistry, 0, 5, AT_RESET, 0));
	ASSERT_TRUE(Kelvo_CommandConsole::AddCmd(u"LevelCmd", NoCommand, AT_RESET, 0));
	ASSERT_TRUE(Kelvo_CommandConsole::AddVar(u"Engine.Var", &g_bB_CommandConsoleRegistry, AT_SHUTDOWN, 0));
	ASSERT_TRUE(Kelvo_CommandConsole::AddCmd(u"EngineCmd", NoCommand, AT_SHUTDOWN, 0));

	Kelvo_CommandConsole::Reset();
	EXPECT_EQ(VarRepo::Find("Level.Var"), nullptr);
	// False asks for the whole name; true would accept a prefix.
	EXPECT_EQ(CmdList::Find(u"LevelCmd", false), nullptr);
	// The listing agrees with the lookup: EngineCmd is still registered but does not begin with
	// "Level".
	EXPECT_EQ(Test_ConsoleRun("ListCmds Level"),
			  (std::vector<std::string>{"Available console commands:", "    [none found matching specified prefix]"}));
	EXPECT_NE(VarRepo::Find("Engine.Var"), nullptr);
	EXPECT_NE(CmdList::Find(u"EngineCmd", false), nullptr);
	// The names are free again.
	EXPECT_TRUE(Kelvo_CommandConsole::AddVar(u"Level.Var", &g_iI_CommandConsoleRegistry, 0, 5, AT_RESET, 0));
	EXPECT_TRUE(Kelvo_CommandConsole::AddCmd(u"LevelCmd", NoCommand, AT_RESET, 0));

	Kelvo_CommandConsole::Shutdown();
	EXPECT_EQ(VarRepo::s_pxRoot, nullptr);
	EXPECT_EQ(CmdList::s_pxRoot, nullptr);
	// Looking up a name in the emptied registry gives null.
	EXPECT_EQ(VarRepo::Find("Engine.Var"), nullptr);
	// Starts the console again so that the fixture's TearDown has a running one to shut down.
	Kelvo_CommandConsole::EarlyInitialise();
}

TEST_F(Kelvo_CommandConsole_Registry, LookupsFindNothingForEmptyNamesAndZeroKeys)
{
	// Gives the list an entry, so the null results below do not merely come from there being no
	// variables.
	ASSERT_TRUE(Kelvo_CommandConsole::AddVar(u"Test.B", &g_bB_CommandConsoleRegistry, AT_SHUTDOWN, 0));
	EXPECT_EQ(VarRepo::Find(""), nullptr);
	EXPECT_EQ(VarRepo::Find(static_cast<const char*>(nullptr)), nullptr);
	// The unsigned literal selects the lookup by hash, where 0 finds nothing.
	EXPECT_EQ(VarRepo::Find(0u), nullptr);
	// The hash ignores letter case, so the key of "test.b" finds Test.B.
	EXPECT_NE(VarRepo::Find(Kelvo_GetHashID("test.b")), nullptr);
	// Prefix matching walks the sorted list.
	const CmdList::Node* pxNode = CmdList::Find(u"list", true);
	ASSERT_NE(pxNode, nullptr);
	// Both ListCmds and ListVars begin with "list"; the first in sorted order is returned.
	EXPECT_EQ(Test_Narrow(pxNode->wszName), "ListCmds");
}

// Reads of a missing name or of another type yield the empty value.
TEST_F(Kelvo_CommandConsole_Registry, TypedReadsAndWritesByName)
{
	g_bB_CommandConsoleRegistry = false;
	g_iI_CommandConsoleRegistry = 3;
	g_fF_CommandConsoleRegistry = 0.25f;
	ASSERT_TRUE(Kelvo_CommandConsole::AddVar(u"T.B", &g_bB_CommandConsoleRegistry, AT_SHUTDOWN, 0));
	ASSERT_TRUE(Kelvo_CommandConsole::AddVar(u"T.I", &g_iI_CommandConsoleRegistry, -10, 10, AT_SHUTDOWN, 0));
	ASSERT_TRUE(Kelvo_CommandConsole::AddVar(u"T.F", &g_fF_CommandConsoleRegistry, -1.0f, 1.0e9f, AT_SHUTDOWN, 0));

	EXPECT_EQ(VarRepo::GetIntValue("T.I"), 3);
	EXPECT_EQ(VarRepo::GetIntValue("T.F"), 0);
	EXPECT_EQ(VarRepo::GetFloatValue("T.Missing"), 0.0f);
	// T.I holds 3, which a conversion would turn into true; false shows that the type has to
	// match.
	EXPECT_FALSE(VarRepo::GetBoolValue("T.I"));
	EXPECT_EQ(VarRepo::GetUnicodeStringValue("T.B"), nullptr);

	EXPECT_TRUE(VarRepo::SetBoolValue("T.B", true));
	EXPECT_TRUE(VarRepo::GetBoolValue("t.b"));
	// The limits are inclusive, so -10 is accepted, while 11 below is refused and leaves the old
	// value in place.
	EXPECT_TRUE(VarRepo::SetIntValue("T.I", -10));
	EXPECT_EQ(g_iI_CommandConsoleRegistry, -10);
	EXPECT_FALSE(VarRepo::SetIntValue("T.I", 11));
	EXPECT_EQ(g_iI_CommandConsoleRegistry, -10);
	EXPECT_FALSE(VarRepo::SetIntValue("T.Missing", 1));
	// Through six-decimal text.
	EXPECT_TRUE(VarRepo::SetFloatValue("T.F", 0.0000001f));
	EXPECT_EQ(g_fF_CommandConsoleRegistry, 0.0f);
	EXPECT_TRUE(VarRepo::SetFloatValue("T.F", 0.1234567f));
	EXPECT_FLOAT_EQ(g_fF_CommandConsoleRegistry, 0.123457f);
	// "123456789.000000" is cut to 15 characters and still parses.
	EXPECT_TRUE(VarRepo::SetFloatValue("T.F", 123456789.0f));
	// The cut removes only a trailing zero, so the value survives. The literal rounds to the same
	// float as the one passed in, 123456792.
	EXPECT_EQ(g_fF_CommandConsoleRegistry, 123456789.0f);
}

TEST_F(Kelvo_CommandConsole_Registry, ModifiedFlagOnlyWhenTheValueChanges)
{
	g_iI_CommandConsoleRegistry = 4;
	bool bModified = false;
	ASSERT_TRUE(Kelvo_CommandConsole::AddVar(u"T.I", &g_iI_CommandConsoleRegistry, 0, 10, AT_SHUTDOWN, 0));
	// Attached by hand to the registered variable. The flag is a local, so the variable must not
	// be written after this test body ends; TearDown removes it.
	VarRepo::Find("T.I")->m_pbModified = &bModified;
	// Writing the value already held counts as success but leaves the flag alone.
	EXPECT_TRUE(VarRepo::SetIntValue("T.I", 4));
	EXPECT_FALSE(bModified);
	EXPECT_TRUE(VarRepo::SetIntValue("T.I", 5));
	EXPECT_TRUE(bModified);
}

// A string variable can only come from the repository's own registration.
TEST_F(Kelvo_CommandConsole_Registry, StringVariableNeedsRoomForItsTerminator)
{
	char16_t awcBuffer[4] = {};
	VarRepo::Var::Data xData = {};
	xData.wszData = awcBuffer;
	// With no room even for a terminator, the registration is refused. That leaves the name free
	// for the second attempt below.
	xData.uBfrSize = 0;
	EXPECT_FALSE(VarRepo::Add(u"T.S", VarRepo::Var::TYPE_STRING, xData, AT_SHUTDOWN, false));
	// The size counts char16_t elements, not bytes: 4 for this buffer, which "abc" and its
	// terminator fill exactly.
	xData.uBfrSize = 4;
	EXPECT_TRUE(VarRepo::Add(u"T.S", VarRepo::Var::TYPE_STRING, xData, AT_SHUTDOWN, false));
	EXPECT_TRUE(VarRepo::SetUnicodeStringValue("T.S", u"abc"));
	EXPECT_EQ(std::u16string(VarRepo::GetUnicodeStringValue("T.S")), u"abc");
	// A second registration of the name is not a console-variable entity's to hand over.
	EXPECT_FALSE(VarRepo::Add(u"T.S", VarRepo::Var::TYPE_STRING, xData, AT_SHUTDOWN, false));
	EXPECT_FALSE(VarRepo::Add(u"T.S", VarRepo::Var::TYPE_STRING, xData, AT_SHUTDOWN, true));
}
