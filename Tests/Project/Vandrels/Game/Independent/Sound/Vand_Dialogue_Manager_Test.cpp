// The game's dialogue manager: its tables, the event names it builds for a level and its announcers,
// and its two playing slots with their priorities.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Kelvo/Independent/Sound/Kelvo_Dialogue_PlaybackObject.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Tests/Project/Vandrels/Game/Independent/Sound/Vand_DialogueTest.h"

namespace
{
// Checks the dialogue manager through its static level row and slot arrays, which outlive a test.
// The fixture therefore saves the level name, sets the Demo level and starts the dialogue system
// before each test, and undoes this afterwards. Tests register events by name, and the manager
// must find them by the hash of the name it builds itself. The playback tests start events under a
// speaker's guid, read the slots directly and end one with Finish, since the events' ten-second
// line keeps them playing until then.
typedef Vand_Dialogue_Manager M_DialogueManager;
u32 H(const char* sz) { return Kelvo_GetHashID(sz); }

class Vand_DialogueManager : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::memcpy(m_acSavedLevel, Vand_Settings::s_acLevelName, sizeof(m_acSavedLevel));
		Level("Envs\\Demo.wii");
		// The speaker's own events all begin with "Nobody", so lookups for Tovik or an announcer
		// find nothing until a test adds their events.
		Vand_DialogueTest_Start("Nobody");
	}
	void TearDown() override
	{
		// The reset inside also drops the row found for the test's level, so the next lookup works
		// from the restored name.
		Vand_DialogueTest_Forget();
		std::memcpy(Vand_Settings::s_acLevelName, m_acSavedLevel, sizeof(m_acSavedLevel));
	}
	static void Level(const char* szName)
	{
		std::snprintf(Vand_Settings::s_acLevelName, sizeof(Vand_Settings::s_acLevelName), "%s", szName);
		// The manager keeps a row once it has found it, so without the reset the previous level's
		// row would go on answering. The reset also forgets the playing slots without stopping
		// them, so call this before playing anything.
		M_DialogueManager::ResetForNewLevel();
	}
	// Makes the event, or finds the one already made under that name, in which case only its
	// priority changes. The default of 100 makes an event that a later one at 100 cannot push out.
	static Kelvo_Dialogue_Event* Event(const char* szName, s8 cPriority = 100)
	{
		Kelvo_Dialogue_Event* pxEvent = Vand_DialogueTest_MakeEvent(szName);
		pxEvent->m_cPriority = cPriority;
		return pxEvent;
	}
	// Ends a slot's playback as its last line would, keeping its handle.
	static void Finish(s32 iSlot) { Kelvo_Dialogue_System::GetPlaybackObject(M_DialogueManager::s_iEventHandles[iSlot])->Stop(); }

	// Sized from the real buffer, so the whole of it is saved and restored whatever its length.
	char m_acSavedLevel[sizeof(Vand_Settings::s_acLevelName)];
};
} // namespace

TEST_F(Vand_DialogueManager, TablesNameTheCharactersAndActions)
{
	// Hash 0 has a row of its own, the nameless one, and is not treated as a failed lookup.
	EXPECT_EQ(M_DialogueManager::GetMappingIndexForChar(0), 0);
	EXPECT_STREQ(M_DialogueManager::GetDialogueVoxCharacterName(0), "Nameless");
	const char* aszPlayers[] = {"Tovik", "Jorv", "Wenn", "Halda"};
	for (s32 i = 1; i <= 4; ++i)
		EXPECT_STREQ(M_DialogueManager::GetDialogueVoxCharacterName(i), aszPlayers[i - 1]);
	EXPECT_EQ(M_DialogueManager::GetMappingIndexForChar(H("tovik")), 1);
	// A second game name leads to Tovik's voice, so a character's name and its voice name need not
	// match.
	EXPECT_STREQ(M_DialogueManager::GetDialogueVoxCharacterName(M_DialogueManager::GetMappingIndexForChar(H("demo_walker"))), "Tovik");
	EXPECT_EQ(M_DialogueManager::GetMappingIndexForChar(H("nobody_at_all")), -1);
	// -1 is what a failed character lookup returns, so its result can be passed straight on and
	// gives null. The 81 below is one past the last row, 80.
	EXPECT_EQ(M_DialogueManager::GetDialogueVoxCharacterName(-1), nullptr);
	EXPECT_EQ(M_DialogueManager::GetDialogueVoxCharacterName(81), nullptr);
	EXPECT_STREQ(M_DialogueManager::GetActionString(VAND_DIALOGUE_ACTIONNAME_AIRSTATE), "airstate");
	EXPECT_STREQ(M_DialogueManager::GetActionString(VAND_DIALOGUE_ACTIONNAME_GRUM_SEARCH_ENDS), "GRUM_search_ends");
	EXPECT_STREQ(M_DialogueManager::GetActionString(VAND_DIALOGUE_ACTIONNAME_TAUNT), "taunt");
	EXPECT_STREQ(M_DialogueManager::GetActionString(VAND_DIALOGUE_ACTIONNAME_WIRE_RIP), "wire_rip");
	EXPECT_STREQ(M_DialogueManager::GetActionString(VAND_DIALOGUE_NUMACTIONNAMES), "");
}

// The level's file name without folders (after the last '\', then the last '/') picks the first row
// that starts it, in any case; a level without a row has none, and is looked up again next time.
TEST_F(Vand_DialogueManager, TheLevelRowIsFoundByTheStartOfTheFileName)
{
	EXPECT_STREQ(g_axVAND_DIALOGUE_LEVELNAMEMAPPINGS[M_DialogueManager::GetCurLevelNameMappingIndex()].m_szKelvoName, "Demo");
	// The first name is cut at its '\' to "Episode04_b.wii", the second at '\' and then at '/' to
	// "episode04.WII", and the third has no folder to cut. All three start with the row's name
	// once case is ignored.
	for (const char* sz : {"Envs/sub\\Episode04_b.wii", "Envs\\sub/episode04.WII", "episode04"})
	{
		Level(sz);
		EXPECT_EQ(M_DialogueManager::GetCurLevelNameMappingIndex(), 3) << sz;
	}
	// The front end does have a row, unlike the unknown level below, which gives -1.
	Level("Envs\\Frontend.wii");
	EXPECT_STREQ(g_axVAND_DIALOGUE_LEVELNAMEMAPPINGS[M_DialogueManager::GetCurLevelNameMappingIndex()].m_szVoxName, "nodialogue");
	Level("Envs\\Nowhere.wii");
	EXPECT_EQ(M_DialogueManager::GetCurLevelNameMappingIndex(), -1);
	// Both forms exist, but without a row there is no "ep01" to build the level's form from, so
	// only the global event can be found.
	Event("Tovik_global_taunt");
	Event("Tovik_ep01_taunt");
	EXPECT_EQ(M_DialogueManager::FindDialogueEventHashForCharacterAction("Tovik", "taunt"), H("Tovik_global_taunt"));
	Event("Announcer_global_taunt");
	EXPECT_EQ(M_DialogueManager::FindDialogueEventHashForAnnouncerAction("taunt"), 0u) << "no row, no announcers";
	// Written straight into the buffer and not through Level, so no reset runs: the row can only
	// be found now if the failure before was not remembered.
	std::snprintf(Vand_Settings::s_acLevelName, sizeof(Vand_Settings::s_acLevelName), "Envs\\Demo.wii");
	EXPECT_EQ(M_DialogueManager::FindDialogueEventHashForCharacterAction("Tovik", "taunt"), H("Tovik_ep01_taunt"))
		<< "a failed lookup caches nothing";
}

// "<character>_<level>_<action>" first, then "<character>_global_<action>", each cut to 63 characters;
// 0 when neither exists. Announcers are tried in the row's order.
TEST_F(Vand_DialogueManager, EventNamesJoinCharacterLevelAndAction)
{
	EXPECT_EQ(M_DialogueManager::FindDialogueEventHashForCharacterAction("Tovik", "taunt"), 0u);
	Event("Tovik_global_taunt");
	EXPECT_EQ(M_DialogueManager::FindDialogueEventHashForCharacterAction("Tovik", "taunt"), H("Tovik_global_taunt"));
	Event("Tovik_ep01_taunt");
	EXPECT_EQ(M_DialogueManager::FindDialogueEventHashForCharacterAction("Tovik", "taunt"), H("Tovik_ep01_taunt"));
	const std::string xLong(70, 'x');
	// With 70 letters before the first underscore, the cut at 63 leaves only x's. The level and
	// global names become the same string, and the action no longer plays a part.
	Event((xLong + "_global_taunt").substr(0, 63).c_str());
	EXPECT_EQ(M_DialogueManager::FindDialogueEventHashForCharacterAction(xLong.c_str(), "taunt"), H(xLong.substr(0, 63).c_str()));

	EXPECT_EQ(M_DialogueManager::FindDialogueEventHashForAnnouncerAction("taunt"), 0u);
	Event("Tillow_global_taunt");
	EXPECT_EQ(M_DialogueManager::FindDialogueEventHashForAnnouncerAction("taunt"), H("Tillow_global_taunt"));
	// Tillow's global event still exists, so this shows the earlier announcer winning and not
	// merely being the only one found.
	Event("Announcer_ep01_taunt");
	EXPECT_EQ(M_DialogueManager::FindDialogueEventHashForAnnouncerAction("taunt"), H("Announcer_ep01_taunt")) << "the first announcer";
	// The announcers' events are all still there; only the level's row has changed.
	Level("Envs\\Frontend.wii");
	EXPECT_EQ(M_DialogueManager::FindDialogueEventHashForAnnouncerAction("taunt"), 0u) << "a row without announcers";
}

// Priorities 50 and 60 playing: 55 takes the 50 slot, 50 takes nothing; 100 and 100 cannot be
// replaced. Finished slots are freed by the next play; unknown events play nothing.
TEST_F(Vand_DialogueManager, TwoSlotsPlayByPriority)
{
	Event("p50", 50), Event("p60", 60), Event("p55", 55), Event("p100", 100), Event("p100b", 100);
	EXPECT_EQ(M_DialogueManager::PlayDialogueEvent(H("unknown"), 1), 0);
	EXPECT_EQ(M_DialogueManager::PlayDialogueEvent(H("p50"), 1), 1);
	EXPECT_EQ(M_DialogueManager::PlayDialogueEvent(H("p60"), 2), 1);
	EXPECT_EQ(M_DialogueManager::s_fEventPriorities[0], 50.0f);
	// A tie is not enough to replace: 50 equals slot 0's priority and is below slot 1's 60, so the
	// play is refused with 0.
	EXPECT_EQ(M_DialogueManager::PlayDialogueEvent(H("p50"), 3), 0);
	EXPECT_EQ(M_DialogueManager::PlayDialogueEvent(H("p55"), 3), 1);
	EXPECT_EQ(M_DialogueManager::s_uEventGuids[0], 3u);
	EXPECT_EQ(M_DialogueManager::s_fEventPriorities[0], 55.0f);
	EXPECT_EQ(M_DialogueManager::s_uEventGuids[1], 2u);
	EXPECT_TRUE(M_DialogueManager::IsDialogueEventStillPlaying(3));
	// Speaker 1 lost its slot to speaker 3, so its guid is in neither slot.
	EXPECT_FALSE(M_DialogueManager::IsDialogueEventStillPlaying(1));

	Finish(0), Finish(1);
	EXPECT_EQ(Kelvo_Dialogue_System::GetNumHandlesInUse(), 2) << "finished slots stay allocated";
	EXPECT_EQ(M_DialogueManager::PlayDialogueEvent(H("p100"), 4), 1);
	EXPECT_EQ(M_DialogueManager::PlayDialogueEvent(H("p100b"), 5), 1);
	EXPECT_EQ(M_DialogueManager::PlayDialogueEvent(H("p100"), 6), 0);
	// Unlike a reset for a new level, this gives the playback handles back as well as clearing the
	// slots.
	M_DialogueManager::Shutdown();
	EXPECT_EQ(M_DialogueManager::s_iEventHandles[0], -1);
	EXPECT_EQ(M_DialogueManager::s_iEventHandles[1], -1);
	EXPECT_EQ(Kelvo_Dialogue_System::GetNumHandlesInUse(), 0);
}

// Two events for one speaker take both slots; whether it still speaks is slot 0's answer.
TEST_F(Vand_DialogueManager, ASpeakersFirstSlotAnswersWhetherItStillSpeaks)
{
	Event("first"), Event("second");
	EXPECT_FALSE(M_DialogueManager::IsDialogueEventStillPlaying(7));
	EXPECT_EQ(M_DialogueManager::PlayDialogueEvent(H("first"), 7), 1);
	EXPECT_EQ(M_DialogueManager::PlayDialogueEvent(H("second"), 7), 1);
	EXPECT_EQ(M_DialogueManager::s_uEventGuids[1], 7u);
	Finish(0);
	// Slot 1 is still playing for speaker 7, yet the answer below is false: the first slot with
	// the guid decides, and that one has finished.
	EXPECT_TRUE(Kelvo_Dialogue_System::IsPlaying(M_DialogueManager::s_iEventHandles[1]));
	EXPECT_FALSE(M_DialogueManager::IsDialogueEventStillPlaying(7));
	M_DialogueManager::ResetForNewLevel();
	EXPECT_EQ(M_DialogueManager::s_iEventHandles[0], -1);
	EXPECT_EQ(Kelvo_Dialogue_System::GetNumHandlesInUse(), 2) << "a new level forgets the slots, stopping nothing";
}
