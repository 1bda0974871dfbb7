// The console bindings: a variable read and written by name, display conditions and their
// combinations, console commands run as "name args", a command manager running every command of an
// action with the select cue, and the records that carry them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Audio.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_CommandManager.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_ConditionVar.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_ConditionVarManager.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_CmdList.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_SoundRequests.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_GUIMenuWriter.h"

namespace
{
typedef Tool_GUIMenuWriter GUIMenuWriter;
// The registered variables point into the fixture, so they have to leave the console when it shuts
// down, before the fixture's members are gone.
constexpr auto kRemove_GUIMenuBindings = Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN;

std::vector<std::u16string> g_axRun; // the parameter text of each run of "Menu.Record"

// A null parameter is recorded as "(null)", which keeps it apart from the empty text that a
// command without arguments is expected to receive.
bool RecordRun(const char16_t* wszParameter, bool, bool)
{
	g_axRun.push_back(wszParameter ? wszParameter : u"(null)");
	return true;
}

// A console with an integer, a float, a bool and a string variable and the recording command.
class Kelvo_GUIMenu_BindingsTest : public ::testing::Test
{
protected:
	Kelvo_GUIMenu_BindingsTest()
	{
		// The console must be up, early stage before late, before variables and commands are
		// added.
		Kelvo_CommandConsole::EarlyInitialise();
		Kelvo_CommandConsole::LateInitialise();
		Kelvo_CommandConsole::AddVar(u"HUD.Global.PlayerHealthActive", &m_iHealth, -100, 100, kRemove_GUIMenuBindings, 0);
		Kelvo_CommandConsole::AddVar(u"HUD.Speed", &m_fSpeed, -10.0f, 10.0f, kRemove_GUIMenuBindings, 0);
		Kelvo_CommandConsole::AddVar(u"HUD.Shown", &m_bShown, kRemove_GUIMenuBindings, 0);
		// The string variable goes straight into the repository with its buffer and size. The 16
		// counts characters, matching m_awcTitle, and is what GetStringBufferSize later returns.
		Kelvo_CommandConsole_VarRepository::Var::Data xTitle{};
		xTitle.wszData = m_awcTitle;
		xTitle.uBfrSize = 16;
		Kelvo_CommandConsole_VarRepository::Add(u"HUD.Title", Kelvo_CommandConsole_VarRepository::Var::TYPE_STRING, xTitle,
												 kRemove_GUIMenuBindings, false);
		// The command type and the function pointer member must agree: the wide string type goes
		// with pfnWString.
		Kelvo_CommandConsole_CmdList::Add(u"Menu.Record", Kelvo_CommandConsole_CmdList::CMDTYPE_WSTRING,
										  Kelvo_CommandConsole_CmdList::CmdFn{.pfnWString = RecordRun}, kRemove_GUIMenuBindings, 0);
		// The record of runs is a global, so it would otherwise carry over from the test before.
		g_axRun.clear();
	}
	~Kelvo_GUIMenu_BindingsTest() override { Kelvo_CommandConsole::Shutdown(); }

	// A stream over the bytes of records written after the file header.
	static Kelvo_Chunk_Memory_Stream Stream(const std::vector<u8>& rxBytes)
	{
		return Kelvo_Chunk_Memory_Stream(static_cast<const void*>(rxBytes.data()), u32(rxBytes.size()));
	}

	// The condition tables below are worked out from these starting values: health 1, speed 0.5,
	// shown true.
	int m_iHealth = 1;
	float m_fSpeed = 0.5f;
	bool m_bShown = true;
	char16_t m_awcTitle[16] = u"Vandrels";
	Test_Disc m_xDisc;
};

// The condition is a plain number rather than the enum, so a test can also pass a code that does
// not exist, such as 9.
Kelvo_GUIMenu_ConditionVar MakeCondition(const char* szVar, const char* szValue, u32 eCondition)
{
	Kelvo_GUIMenu_ConditionVar xCondition;
	xCondition.m_xVar.m_xConsoleVarName = szVar;
	xCondition.m_xValue = szValue;
	xCondition.m_eCondition = eCondition;
	return xCondition;
}
} // namespace

TEST_F(Kelvo_GUIMenu_BindingsTest, ConsoleVariablesAreReadAndWrittenByName)
{
	Kelvo_GUIMenu_ConsoleVar xHealth, xTitle, xBlank;
	xHealth.m_xConsoleVarName = "HUD.Global.PlayerHealthActive";
	xTitle.m_xConsoleVarName = "HUD.Title";
	// Starts at a value that the variable does not hold, so the 1 must come from the read.
	int iValue = 77;
	xHealth.GetIntValue(iValue);
	EXPECT_EQ(iValue, 1);
	xHealth.SetIntValue(-5);
	EXPECT_EQ(m_iHealth, -5);
	// Health is -5 by now, so the 1 still in iValue shows that nothing was written.
	xBlank.GetIntValue(iValue);
	EXPECT_EQ(iValue, 1) << "an empty name leaves the output alone";
	EXPECT_TRUE(xBlank.IsBlank());

	char16_t awcBuffer[5] = u"xxxx";
	// The size counts characters without the terminator: 4 gives "Vand", with the terminator in
	// the fifth element of the buffer.
	xTitle.GetStringValue(awcBuffer, 4);
	EXPECT_EQ(std::u16string(awcBuffer), u"Vand");
	EXPECT_EQ(xTitle.GetStringBufferSize(), 16u);
	EXPECT_EQ(xHealth.GetStringBufferSize(), 0u);
	xHealth.GetStringValue(awcBuffer, 4);
	EXPECT_EQ(std::u16string(awcBuffer), u"") << "a variable without a string value empties the buffer";
}

// Each condition over the live variables; text that does not parse as the type, a missing variable, a
// string variable and an unknown condition code are met.
TEST_F(Kelvo_GUIMenu_BindingsTest, ConditionsCompareTheVariableWithTheStatedText)
{
	// The variable stands on the left of the comparison: health 1 GREATER "-3" asks whether 1 >
	// -3. Bools compare as 0 and 1, so a true variable is greater than "false" but not less than
	// "true".
	const struct
	{
		const char* m_szVar;
		const char* m_szValue;
		u32 m_eCondition;
		bool m_bMet;
	} axCases[] = {
		{"HUD.Global.PlayerHealthActive", "1", KELVO_GUIMENU_DISPLAY_CONDITION_EQUAL, true},
		{"HUD.Global.PlayerHealthActive", "2", KELVO_GUIMENU_DISPLAY_CONDITION_EQUAL, false},
		{"HUD.Global.PlayerHealthActive", "abc", KELVO_GUIMENU_DISPLAY_CONDITION_EQUAL, true},
		{"HUD.Global.PlayerHealthActive", "-3", KELVO_GUIMENU_DISPLAY_CONDITION_GREATER, true},
		{"HUD.Global.PlayerHealthActive", "1", KELVO_GUIMENU_DISPLAY_CONDITION_GREATER, false},
		{"HUD.Global.PlayerHealthActive", "1", KELVO_GUIMENU_DISPLAY_CONDITION_GREATER_EQUAL, true},
		{"HUD.Global.PlayerHealthActive", "1", KELVO_GUIMENU_DISPLAY_CONDITION_LESS, false},
		{"HUD.Global.PlayerHealthActive", "1", KELVO_GUIMENU_DISPLAY_CONDITION_LESS_EQUAL, true},
		{"HUD.Global.PlayerHealthActive", "2", 9, true},
		{"HUD.Speed", "0.25", KELVO_GUIMENU_DISPLAY_CONDITION_GREATER, true},
		{"HUD.Speed", "0.75", KELVO_GUIMENU_DISPLAY_CONDITION_GREATER, false},
		{"HUD.Shown", "false", KELVO_GUIMENU_DISPLAY_CONDITION_GREATER, true},
		{"HUD.Shown", "true", KELVO_GUIMENU_DISPLAY_CONDITION_LESS, false},
		{"HUD.Title", "1", KELVO_GUIMENU_DISPLAY_CONDITION_EQUAL, true},
		{"HUD.Missing", "1", KELVO_GUIMENU_DISPLAY_CONDITION_EQUAL, true},
		{"", "1", KELVO_GUIMENU_DISPLAY_CONDITION_EQUAL, true},
	};
	for (const auto& rxCase : axCases)
		EXPECT_EQ(MakeCondition(rxCase.m_szVar, rxCase.m_szValue, rxCase.m_eCondition).IsConditionMet(), rxCase.m_bMet)
			<< rxCase.m_szVar << " " << rxCase.m_eCondition << " " << rxCase.m_szValue;

	const Kelvo_GUIMenu_ConditionVar xHealthIsOne = MakeCondition("HUD.Global.PlayerHealthActive", "1", 1);
	// Changed after the condition was built: the variable is read at the time of the question, not
	// remembered from before.
	m_iHealth = 0;
	EXPECT_FALSE(xHealthIsOne.IsConditionMet());
}

// Managers over met (M), unmet (U) and empty-named (E) entries; forced hidden beats everything.
TEST_F(Kelvo_GUIMenu_BindingsTest, ManagersCombineTheirConditions)
{
	// An empty-named entry counts as met for AND and OR, but XOR leaves it out. XOR asks for an
	// odd number of met entries: "MMM" has three and is met, while "MME" has two and is not;
	// counting E would have made it three. A manager without entries is met, even under XOR, and
	// so is one with an unknown operator such as 7.
	const struct
	{
		u32 m_eOperator;
		const char* m_szEntries;
		bool m_bMet;
	} axCases[] = {
		{KELVO_GUIMENU_LOGIC_AND, "", true},   {KELVO_GUIMENU_LOGIC_AND, "MM", true},
		{KELVO_GUIMENU_LOGIC_AND, "MU", false}, {KELVO_GUIMENU_LOGIC_AND, "E", true},
		{KELVO_GUIMENU_LOGIC_OR, "UU", false},	{KELVO_GUIMENU_LOGIC_OR, "UM", true},
		{KELVO_GUIMENU_LOGIC_OR, "UE", true},	{KELVO_GUIMENU_LOGIC_XOR, "MMM", true},
		{KELVO_GUIMENU_LOGIC_XOR, "MME", false}, {KELVO_GUIMENU_LOGIC_XOR, "MEU", true},
		{KELVO_GUIMENU_LOGIC_XOR, "", true},	{7, "U", true},
	};
	for (const auto& rxCase : axCases)
	{
		Kelvo_GUIMenu_ConditionVarManager xManager;
		xManager.m_eOperator = rxCase.m_eOperator;
		xManager.m_uNumConditionVars = u32(std::strlen(rxCase.m_szEntries));
		// The array is made by hand here, in place of reading a record, and its length must match
		// m_uNumConditionVars. With no entries the pointer is null.
		xManager.m_pxConditionVars = xManager.m_uNumConditionVars ? new Kelvo_GUIMenu_ConditionVar[xManager.m_uNumConditionVars] : nullptr;
		for (u32 i = 0; i < xManager.m_uNumConditionVars; ++i)
		{
			const char c = rxCase.m_szEntries[i];
			// Health is 1 throughout, so comparing with "1" gives a met entry and with "5" an
			// unmet one.
			const Kelvo_GUIMenu_ConditionVar xEntry =
				MakeCondition(c == 'E' ? "" : "HUD.Global.PlayerHealthActive", c == 'U' ? "5" : "1", 1);
			xManager.m_pxConditionVars[i].Copy(&xEntry);
		}
		EXPECT_EQ(xManager.IsConditionMet(), rxCase.m_bMet) << rxCase.m_eOperator << " " << rxCase.m_szEntries;
		xManager.m_bForcedHidden = true;
		EXPECT_FALSE(xManager.IsConditionMet());

		Kelvo_GUIMenu_ConditionVarManager xCopy;
		// The copy starts without entries and must still give the same answer, so Copy makes the
		// entries it needs. The forced hidden flag stays behind, which is why the copy can be met
		// while its source is not.
		xCopy.Copy(&xManager);
		EXPECT_FALSE(xCopy.m_bForcedHidden);
		EXPECT_EQ(xCopy.IsConditionMet(), rxCase.m_bMet);
	}
}

TEST_F(Kelvo_GUIMenu_BindingsTest, CommandsRunAsTheirNameASpaceAndTheirArguments)
{
	Kelvo_GUIMenu_ConsoleCmd xCommand;
	EXPECT_FALSE(xCommand.Execute(nullptr, nullptr)) << "no name";
	xCommand.m_xConsoleCmdName = "Menu.Record";
	// Without arguments the command still runs and receives an empty text.
	EXPECT_TRUE(xCommand.Execute(nullptr, nullptr));
	xCommand.m_xConsoleCmdArgs = "Demo 2";
	EXPECT_TRUE(xCommand.Execute(nullptr, nullptr));
	// The argument given to the call replaces the stored "Demo 2" for this run; it is not added to
	// it.
	EXPECT_TRUE(xCommand.Execute("7", nullptr));
	EXPECT_EQ(g_axRun, (std::vector<std::u16string>{u"", u"Demo 2", u"7"}));
	xCommand.m_xConsoleCmdName = "Menu.Unknown";
	EXPECT_FALSE(xCommand.Execute(nullptr, nullptr));
}

TEST_F(Kelvo_GUIMenu_BindingsTest, CommandManagerRunsEveryEntryOfTheActionWithTheSelectCueEachTime)
{
	Test_SoundRequests xSounds;
	const u32 uSelect = Kelvo_GetHashID("ui_select");
	xSounds.m_xEvents[uSelect] = false;
	// Clears the cues first, so that the select cue is the one with a hash.
	Kelvo_GUIMenu_Audio::Initialise();
	Kelvo_GUIMenu_Audio::s_uSoundEventHash[KELVO_GUIMENU_AUDIO_SELECT] = uSelect;

	Tool_ChunkWriter xRecord;
	// Two entries share action 16 with another action between them, so the manager has to go
	// through the whole list and not stop at the first match.
	GUIMenuWriter::WriteCommandManager(xRecord, {{16, "Menu.Record", "a"}, {32, "Menu.Record", "b"}, {16, "Menu.Record", "c"}});
	const std::vector<u8> aucBytes = xRecord.Body();
	Kelvo_Chunk_Memory_Stream xStream = Stream(aucBytes);
	Kelvo_GUIMenu_CommandManager xManager;
	ASSERT_TRUE(xManager.ReadFromChunkStream(xStream));
	ASSERT_EQ(xManager.m_uNumActionButtonCommands, 3u);

	// The second argument becomes the text "3" and takes the place of the stored "a" and "c". Two
	// commands run, so the cue plays twice.
	xManager.Execute(16, 3);
	EXPECT_EQ(g_axRun, (std::vector<std::u16string>{u"3", u"3"}));
	EXPECT_EQ(xSounds.m_axPlayed.size(), 2u);
	xManager.Execute(32);
	// 0x30 is 16 and 32 together, yet it matches neither entry: actions are compared as whole
	// values, not as bits. The run and sound counts therefore grow by one, from Execute(32).
	xManager.Execute(0x30);
	EXPECT_EQ(g_axRun, (std::vector<std::u16string>{u"3", u"3", u"b"}));
	EXPECT_EQ(xSounds.m_axPlayed.size(), 3u);
	// The fixture does not look after the cues, so the test clears them itself.
	Kelvo_GUIMenu_Audio::Initialise();
}

// Copying goes only as far as both managers' entries; SetActionButtonCount takes counts below 4.
TEST_F(Kelvo_GUIMenu_BindingsTest, CommandManagerCopiesAndCountsWithinItsEntries)
{
	Kelvo_GUIMenu_CommandManager xSource, xTwo, xNone;
	xSource.SetActionButtonCount(3);
	for (u32 i = 0; i < 3; ++i)
		xSource.GetActionButtonCommandData(i)->m_uButtonAction = 0x100 + i;
	xTwo.SetActionButtonCount(2);
	EXPECT_EQ(xTwo.GetActionButtonCommandData(0)->m_uButtonAction, 0x10u);
	// Copy does not resize the target: two of the three entries arrive, and a target without
	// entries stays empty.
	xTwo.Copy(&xSource);
	EXPECT_EQ(xTwo.m_uNumActionButtonCommands, 2u);
	EXPECT_EQ(xTwo.GetActionButtonCommandData(1)->m_uButtonAction, 0x101u);
	// An index past the end answers null, so callers can test for it.
	EXPECT_EQ(xTwo.GetActionButtonCommandData(2), nullptr);
	xNone.Copy(&xSource);
	EXPECT_EQ(xNone.m_uNumActionButtonCommands, 0u);
	// A count of 4 is ignored and the old count of 0 stays.
	xNone.SetActionButtonCount(4);
	EXPECT_EQ(xNone.m_uNumActionButtonCommands, 0u);
}

// The records at version 0 read back; any other version answers false. A command of another version
// inside a manager does not stop the manager (its own words then no longer line up, so it is last
// here); a manager of another version keeps its entries.
TEST_F(Kelvo_GUIMenu_BindingsTest, RecordsReadAtVersionZeroOnly)
{
	// Four records in one stream, read below in the same order. A refused record leaves the stream
	// just behind its version word, so its remaining bytes have to be skipped by hand before the
	// next read.
	Tool_ChunkWriter xRecords;
	GUIMenuWriter::WriteConditionVarManager(xRecords, KELVO_GUIMENU_LOGIC_OR, {{"HUD.Shown", "true", 1}, {"HUD.Speed", "9", 3}});
	GUIMenuWriter::WriteConsoleVar(xRecords, "HUD.Shown", 1);
	GUIMenuWriter::WriteCommandManager(xRecords, {{16, "Menu.Record", "z"}}, 1);
	GUIMenuWriter::WriteCommandManager(xRecords, {{64, "Menu.Record", "y"}, {16, "Menu.Record", "x", 1}});
	const std::vector<u8> aucBytes = xRecords.Body();
	Kelvo_Chunk_Memory_Stream xStream = Stream(aucBytes);

	Kelvo_GUIMenu_ConditionVarManager xConditions;
	ASSERT_TRUE(xConditions.ReadFromChunkStream(xStream));
	ASSERT_EQ(xConditions.m_uNumConditionVars, 2u);
	EXPECT_EQ(xConditions.m_eOperator, u32(KELVO_GUIMENU_LOGIC_OR));
	EXPECT_STREQ(xConditions.m_pxConditionVars[1].m_xVar.m_xConsoleVarName.Buffer, "HUD.Speed");
	EXPECT_STREQ(xConditions.m_pxConditionVars[1].m_xValue.Buffer, "9");
	EXPECT_EQ(xConditions.m_pxConditionVars[1].m_eCondition, 3u);
	// Under OR one met entry is enough: HUD.Shown is true, whatever the speed entry says.
	EXPECT_TRUE(xConditions.IsConditionMet());

	Kelvo_GUIMenu_ConsoleVar xVar;
	EXPECT_FALSE(xVar.ReadFromChunkStream(xStream));
	// "HUD.Shown" has 9 characters, which with the terminator and padding take 12 bytes.
	xStream.Skip(12); // the name the refused record left

	Kelvo_GUIMenu_CommandManager xCommands;
	// Gives the manager an entry beforehand, so that the refused read can be seen to leave it in
	// place.
	xCommands.SetActionButtonCount(1);
	EXPECT_FALSE(xCommands.ReadFromChunkStream(xStream));
	EXPECT_EQ(xCommands.m_uNumActionButtonCommands, 1u);
	// In order: the count, the button action, the command version, "Menu.Record" with its
	// terminator in 12 bytes, and "z" padded to 4.
	xStream.Skip(4 + 4 + 4 + 12 + 4); // the refused manager's count and entry

	// A successful read replaces the entries made before: the count goes from 1 to 2.
	EXPECT_TRUE(xCommands.ReadFromChunkStream(xStream));
	ASSERT_EQ(xCommands.m_uNumActionButtonCommands, 2u);
	EXPECT_EQ(xCommands.GetActionButtonCommandData(0)->m_uButtonAction, 64u);
	EXPECT_STREQ(xCommands.GetActionButtonCommandData(0)->m_xCommand.m_xConsoleCmdName.Buffer, "Menu.Record");
	EXPECT_STREQ(xCommands.GetActionButtonCommandData(0)->m_xCommand.m_xConsoleCmdArgs.Buffer, "y");
	// The entry whose command was refused still exists, but its command has no name, and Execute
	// answers false for that.
	EXPECT_TRUE(xCommands.GetActionButtonCommandData(1)->m_xCommand.m_xConsoleCmdName.IsEmpty());
}

// Hand-checked bytes of a command manager record: version 0, one entry of action 0x10 running
// "Go" with the argument "1".
TEST_F(Kelvo_GUIMenu_BindingsTest, CommandManagerRecordIsPinnedToItsBytes)
{
	Tool_ChunkWriter xRecord;
	GUIMenuWriter::WriteCommandManager(xRecord, {{0x10, "Go", "1"}});
	// Numbers are big-endian words, and strings end in a zero and are padded to four bytes, so
	// "Go" and "1" take one word each and the record is 24 bytes long.
	const std::vector<u8> aucExpected = {
		0, 0, 0, 0,		   // version
		0, 0, 0, 1,		   // count
		0, 0, 0, 0x10,	   // button action
		0, 0, 0, 0,		   // command version
		'G', 'o', 0, 0,	   // name
		'1', 0, 0, 0,	   // arguments
	};
	EXPECT_EQ(xRecord.Body(), aucExpected);
}

// Counts from a layout that the record's bytes cannot hold are refused before anything is made.
TEST_F(Kelvo_GUIMenu_BindingsTest, CountsBeyondTheRecordAreRefusedWithALoadLogLine)
{
	// The record holds one entry, so 2 is already too many. With short strings, as in the pinned
	// record, an entry takes 16 bytes, and 0x10000000 of those make 2^32, which is 0 in 32 bits.
	for (u32 uCount : {2u, 0x10000000u, 0xFFFFFFFFu})
	{
		Tool_ChunkWriter xRecord;
		GUIMenuWriter::WriteCommandManager(xRecord, {{16, "Menu.Record", ""}}, 0, uCount);
		const std::vector<u8> aucBytes = xRecord.Body();
		Kelvo_Chunk_Memory_Stream xStream = Stream(aucBytes);
		Kelvo_GUIMenu_CommandManager xManager;
		// The entry made here must survive the refusal, which shows that the count is checked
		// before the old entries are given up.
		xManager.SetActionButtonCount(1);
		EXPECT_FALSE(xManager.ReadFromChunkStream(xStream)) << uCount;
		EXPECT_EQ(xManager.m_uNumActionButtonCommands, 1u);
		// "memory" is the name under which the load log lists a memory stream, and the line also
		// states the refused count.
		EXPECT_TRUE(m_xDisc.LastLogLineHas("memory", {"console commands refused", std::to_string(uCount).c_str()}));

		Tool_ChunkWriter xConditions;
		// Version, operator and count with no conditions behind them, so even a count of 2 cannot
		// fit.
		xConditions.U32(0).U32(0).U32(uCount);
		const std::vector<u8> aucConditions = xConditions.Body();
		Kelvo_Chunk_Memory_Stream xConditionStream = Stream(aucConditions);
		Kelvo_GUIMenu_ConditionVarManager xManagerOfConditions;
		EXPECT_FALSE(xManagerOfConditions.ReadFromChunkStream(xConditionStream));
		EXPECT_EQ(xManagerOfConditions.m_uNumConditionVars, 0u);
		EXPECT_TRUE(m_xDisc.LastLogLineHas("memory", {"display conditions refused"}));
	}
}
