/*
 * Turns a character or announcer and an action into the hash of a dialogue event, and plays events
 * in two slots shared by the whole game. The usual path goes from a skin hash to a character row,
 * from there to a dialogue name, and with an action name to an event hash, which PlayDialogueEvent
 * then looks up and starts. The current level's dialogue name is worked out at the first lookup
 * and kept, so ResetForNewLevel has to run when the level changes. Each slot is three parallel
 * array entries, handle, priority and speaker GUID, that must be kept in step.
 */
#include "Project/Vandrels/Game/Independent/Sound/Vand_Dialogue_Manager.h"

#include <cstring>
#include <strings.h>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"

// Indexed by VAND_DIALOGUE_ACTIONNAMES, so the order here must match the enum's: react_combat, for
// example, is entry 48. A new action goes into both lists at the same place, or every later action
// would get its neighbour's name.
const char* const g_Vand_Dialogue_ActionNames[VAND_DIALOGUE_NUMACTIONNAMES] = {
	"airstate", "ambient", "attacked_knockdown", "attacked_knockdown_jorv", "attacked_knockdown_tovik",
	"attacked_projectile", "billboard_hit", "enemy_defeated", "enemy_defeated_cop", "enemy_defeated_kid",
	"from_activepc_char_switch", "from_buddypc_positive", "hatch1", "hatch1_close", "hatch1_destroyed",
	"hatch1_open", "hatch2_close", "hatch2_destroyed", "hatch2_open", "hatch3_open",
	"hint_cant_damage_grum", "grum_first_sighted", "grum_lazer_windup", "GRUM_search_ends", "grum_search_mode_start",
	"grum_stomp_windup", "lowhealth_jorv", "lowhealth_tovik", "lowhealth_halda", "tillow_activated",
	"mobleader_attack_enemy", "mobleader_build_object", "mobleader_destroy_object", "mobleader_gather", "mobleader_member_join",
	"mobleader_wait_there", "mobmember_currently_attacking_enemy", "mobmember_currently_building_object", "mobmember_currently_destroying_object", "mobmember_currently_waiting",
	"mobmember_go_attack_enemy", "mobmember_go_build_object", "mobmember_go_destroy_object", "mobmember_go_wait", "mobmember_join",
	"mobmember_task_complete", "pc_sighted", "react_jorvman", "react_combat", "react_eatfood",
	"react_eatfood_burger", "react_eatfood_chocochunk", "react_eatfood_chocolate", "react_eatfood_croctail", "react_eatfood_cupcake",
	"react_eatfood_donut", "react_eatfood_escargot", "react_eatfood_fortunecookie", "react_eatfood_frenchbread", "react_eatfood_haggis",
	"react_eatfood_hotdog", "react_eatfood_meatball", "react_eatfood_nachohat", "react_eatfood_pizza", "react_eatfood_pretzel",
	"react_eatfood_ricebox", "react_eatfood_shrimpskewer", "react_eatfood_spaghetti", "react_eatfood_taco", "react_flee",
	"react_tovball", "react_tovball_initial", "react_helium_initial", "react_hog_initial", "react_other_contestants",
	"dorvenna_moving_2_nubkins", "dorvenna_ready_4_attack", "dorvenna_start_attack", "taunt", "wire_rip",
};

namespace
{
// Marks a slot that belongs to no speaker.
constexpr u32 kuNoGuid = 999;

// Announcers of the episodes, in order of preference.
const char* const kapszAnnouncersShow[] = {"Announcer", "Tillow"};
const char* const kapszAnnouncersGrum[] = {"Grum", "Announcer"};
// A level row takes only as many names from the front of its list as its count says. Episode 10
// uses all three of these, while episode 15, with a count of 2, stops before Announcer.
const char* const kapszAnnouncersDorvenna[] = {"Dorvenna", "MobLeader", "Announcer"};

// The character table by engine name; its hashes are taken when the program starts.
struct CharacterName
{
	const char* m_szKelvoName; // null: the nameless row of hash 0
	const char* m_szVoxName;
};
// Several skins may share one dialogue name: the three jorv costumes all speak as Jorv, and
// demo_walker as Tovik.
const CharacterName kaxCharacterNames[] = {
	{nullptr, "Nameless"}, {"tovik", "Tovik"}, {"jorv", "Jorv"},
	{"wenn", "Wenn"}, {"halda", "Halda"}, {"demo_walker", "Tovik"},
	{"tovik_costume1", "Tovik"}, {"tovik_costume2", "Tovik"}, {"tovik_costume3", "Tovik"},
	{"jorv_costume1", "Jorv"}, {"jorv_costume2", "Jorv"}, {"jorv_costume3", "Jorv"},
	{"wenn_costume1", "Wenn"}, {"wenn_costume2", "Wenn"}, {"wenn_costume3", "Wenn"},
	{"halda_costume1", "Halda"}, {"halda_costume2", "Halda"}, {"halda_costume3", "Halda"},
	{"grum", "Grum"}, {"dorvenna", "Dorvenna"}, {"tillow", "Tillow"},
	{"mobleader", "MobLeader"}, {"announcer", "Announcer"}, {"cop_01", "Cop"},
	{"cop_02", "Cop"}, {"cop_03", "Cop"}, {"cop_04", "Cop"},
	{"cop_05", "Cop"}, {"cop_06", "Cop"}, {"cop_07", "Cop"},
	{"cop_08", "Cop"}, {"cop_09", "Cop"}, {"cop_10", "Cop"},
	{"kid_01", "Kid"}, {"kid_02", "Kid"}, {"kid_03", "Kid"},
	{"kid_04", "Kid"}, {"kid_05", "Kid"}, {"kid_06", "Kid"},
	{"kid_07", "Kid"}, {"kid_08", "Kid"}, {"kid_09", "Kid"},
	{"kid_10", "Kid"}, {"citizen_01", "Citizen"}, {"citizen_02", "Citizen"},
	{"citizen_03", "Citizen"}, {"citizen_04", "Citizen"}, {"citizen_05", "Citizen"},
	{"citizen_06", "Citizen"}, {"citizen_07", "Citizen"}, {"citizen_08", "Citizen"},
	{"citizen_09", "Citizen"}, {"citizen_10", "Citizen"}, {"citizen_11", "Citizen"},
	{"citizen_12", "Citizen"}, {"citizen_13", "Citizen"}, {"citizen_14", "Citizen"},
	{"citizen_15", "Citizen"}, {"citizen_16", "Citizen"}, {"citizen_17", "Citizen"},
	{"citizen_18", "Citizen"}, {"citizen_19", "Citizen"}, {"citizen_20", "Citizen"},
	{"contestant_01", "Contestant"}, {"contestant_02", "Contestant"}, {"contestant_03", "Contestant"},
	{"contestant_04", "Contestant"}, {"contestant_05", "Contestant"}, {"contestant_06", "Contestant"},
	{"contestant_07", "Contestant"}, {"contestant_08", "Contestant"}, {"contestant_09", "Contestant"},
	{"contestant_10", "Contestant"}, {"mobmember_01", "MobMember"}, {"mobmember_02", "MobMember"},
	{"mobmember_03", "MobMember"}, {"mobmember_04", "MobMember"}, {"mobmember_05", "MobMember"},
	{"mobmember_06", "MobMember"}, {"mobmember_07", "MobMember"}, {"mobmember_08", "MobMember"},
};
// The loop that fills the hashed table runs to a literal 81, so a new row means changing this
// number, the loop, the array's size here and in the header, and s_iNumCharacterRows.
static_assert(sizeof(kaxCharacterNames) / sizeof(kaxCharacterNames[0]) == 81);
} // namespace

// The sixteen episodes in episode order; two test levels with an episode's dialogue (the demo level
// with episode 1's announcers too); four levels with no dialogue of their own.
const Vand_Dialogue_NameMapping g_axVAND_DIALOGUE_LEVELNAMEMAPPINGS[22] = {
	{"Episode01", "ep01", kapszAnnouncersShow, 2}, {"Episode02", "ep02", kapszAnnouncersShow, 2},
	{"Episode03", "ep03", kapszAnnouncersShow, 1}, {"Episode04", "ep04", kapszAnnouncersGrum, 2},
	{"Episode05", "ep05", kapszAnnouncersGrum, 2}, {"Episode06", "ep06", nullptr, 0},
	{"Episode07", "ep07", kapszAnnouncersShow, 2}, {"Episode08", "ep08", kapszAnnouncersShow, 1},
	{"Episode09", "ep09", nullptr, 0}, {"Episode10", "ep10", kapszAnnouncersDorvenna, 3},
	{"Episode11", "ep11", kapszAnnouncersDorvenna, 3}, {"Episode12", "ep12", kapszAnnouncersShow, 2},
	{"Episode13", "ep13", kapszAnnouncersGrum, 1}, {"Episode14", "ep14", kapszAnnouncersShow, 2},
	{"Episode15", "ep15", kapszAnnouncersDorvenna, 2}, {"Episode16", "ep16", kapszAnnouncersShow, 2},
	{"Demo", "ep01", kapszAnnouncersShow, 2}, {"TestLevel", "ep02", nullptr, 0},
	{"Frontend", "nodialogue", nullptr, 0}, {"Empty", "nodialogue", nullptr, 0},
	{"Credits", "nodialogue", nullptr, 0}, {"Loading", "nodialogue", nullptr, 0},
};

Vand_Dialogue_NameHashMapping g_axVAND_DIALOGUE_CHARACTERNAMEMAPPINGS[81];

namespace
{
// Exists only so that the lambda runs during static initialisation. Until then every row holds
// hash 0 and a null name, so static initialisers in other source files must not look characters
// up.
const bool kbCharacterTableBuilt = [] {
	for (u32 i = 0; i < 81; ++i)
		g_axVAND_DIALOGUE_CHARACTERNAMEMAPPINGS[i] = {
			kaxCharacterNames[i].m_szKelvoName ? Kelvo_GetHashID(kaxCharacterNames[i].m_szKelvoName) : 0u,
			kaxCharacterNames[i].m_szVoxName};
	return true;
}();
} // namespace

// Lookups go through this pointer and the count below rather than the array itself, so the two
// have to be replaced together.
const Vand_Dialogue_NameHashMapping* Vand_Dialogue_Manager::s_pxCharacterRows = g_axVAND_DIALOGUE_CHARACTERNAMEMAPPINGS;
s32 Vand_Dialogue_Manager::s_iNumCharacterRows = 81;
// Null means not worked out yet, or that the level has no row in the table.
const char* Vand_Dialogue_Manager::g_szCurVoxLevelName = nullptr;
s32 Vand_Dialogue_Manager::s_iEventHandles[kiNumSlots] = {-1, -1};
f32 Vand_Dialogue_Manager::s_fEventPriorities[kiNumSlots] = {0.0f, 0.0f};
u32 Vand_Dialogue_Manager::s_uEventGuids[kiNumSlots] = {kuNoGuid, kuNoGuid};

// Without this call at a level change, lookups would go on using the previous level's dialogue
// name, since a name once found is not checked against the current level again.
void Vand_Dialogue_Manager::ResetForNewLevel()
{
	g_szCurVoxLevelName = nullptr;
	for (s32 i = 0; i < kiNumSlots; ++i)
	{
		s_iEventHandles[i] = -1;
		s_fEventPriorities[i] = 0.0f;
		s_uEventGuids[i] = kuNoGuid;
	}
}

void Vand_Dialogue_Manager::Shutdown()
{
	for (s32& riHandle : s_iEventHandles)
		if (riHandle != -1)
			Kelvo_Dialogue_System::Stop(riHandle);
}

const char* Vand_Dialogue_Manager::GetActionString(u32 eAction)
{
	return eAction < VAND_DIALOGUE_NUMACTIONNAMES ? g_Vand_Dialogue_ActionNames[eAction] : "";
}

// With the game's own table, hash 0 finds row 0, the nameless one, and so counts as a match.
s32 Vand_Dialogue_Manager::GetMappingIndexForChar(u32 uSkinHash)
{
	for (s32 i = 0; i < s_iNumCharacterRows; ++i)
		if (s_pxCharacterRows[i].m_uKelvoNameHash == uSkinHash)
			return i;
	return -1;
}

// Accepts the -1 of GetMappingIndexForChar and gives null, which
// FindDialogueEventHashForCharacterAction answers with 0, so the three calls can be chained
// without checks between them.
const char* Vand_Dialogue_Manager::GetDialogueVoxCharacterName(s32 iIndex)
{
	if (iIndex < 0 || iIndex >= s_iNumCharacterRows)
		return nullptr;
	return s_pxCharacterRows[iIndex].m_szVoxName;
}

// The level file's name without its folders, whichever separator they use.
s32 Vand_Dialogue_Manager::GetCurLevelNameMappingIndex()
{
	// Cutting after the last backslash and then after the last slash leaves neither in the name,
	// even when a path mixes them: "Levels\Old/episode03_b" becomes "Old/episode03_b", then
	// "episode03_b", which matches row 2 and gives "ep03".
	const char* szName = Vand_Settings::s_acLevelName;
	if (const char* szBackslash = std::strrchr(szName, '\\'))
		szName = szBackslash + 1;
	if (const char* szSlash = std::strrchr(szName, '/'))
		szName = szSlash + 1;
	for (s32 i = 0; i < s32(sizeof(g_axVAND_DIALOGUE_LEVELNAMEMAPPINGS) / sizeof(g_axVAND_DIALOGUE_LEVELNAMEMAPPINGS[0])); ++i)
	{
		const char* szStart = g_axVAND_DIALOGUE_LEVELNAMEMAPPINGS[i].m_szKelvoName;
		// Only the table name's length is compared, so whatever follows it, such as an extension,
		// is ignored. The first match wins: a row whose name begins with another row's name would
		// have to stand before it.
		if (strncasecmp(szName, szStart, std::strlen(szStart)) == 0)
			return i;
	}
	return -1;
}

// The name is cut to the 63 characters the buffer holds.
u32 Vand_Dialogue_Manager::FindEvent(const char* szFormat, const char* szFirst, const char* szSecond, const char* szThird)
{
	char acName[kuNameSize];
	// The number of names passed has to equal the number of %s in the format, so a two-name format
	// must come with a null third name.
	if (szThird)
		Kelvo_PrintfToBfr(acName, szFormat, kuNameSize, true, szFirst, szSecond, szThird);
	else
		Kelvo_PrintfToBfr(acName, szFormat, kuNameSize, true, szFirst, szSecond);
	const u32 uHash = Kelvo_GetHashID(acName);
	return Kelvo_Dialogue_System::FindEvent(uHash) ? uHash : 0;
}

u32 Vand_Dialogue_Manager::FindDialogueEventHashForCharacterAction(const char* szCharacter, const char* szAction)
{
	if (!szCharacter || !szAction)
		return 0;
	// For a level without a row the name stays null: the table is searched again at each call, and
	// only the global event is tried.
	if (!g_szCurVoxLevelName)
	{
		const s32 iRow = GetCurLevelNameMappingIndex();
		if (iRow >= 0)
			g_szCurVoxLevelName = g_axVAND_DIALOGUE_LEVELNAMEMAPPINGS[iRow].m_szVoxName;
	}
	if (g_szCurVoxLevelName)
	{
		// For Jorv and "taunt" in episode 3 this tries "Jorv_ep03_taunt", and the line after the
		// block tries "Jorv_global_taunt".
		if (const u32 uHash = FindEvent("%s_%s_%s", szCharacter, g_szCurVoxLevelName, szAction))
			return uHash;
	}
	return FindEvent("%s_global_%s", szCharacter, szAction, nullptr);
}

u32 Vand_Dialogue_Manager::FindDialogueEventHashForAnnouncerAction(const char* szAction)
{
	const s32 iRow = GetCurLevelNameMappingIndex();
	if (iRow < 0)
		return 0;
	const Vand_Dialogue_NameMapping& rxRow = g_axVAND_DIALOGUE_LEVELNAMEMAPPINGS[iRow];
	// Each announcer's level event and global event are both tried before the next announcer. In
	// episode 10, "Dorvenna_global_taunt" is therefore preferred to "MobLeader_ep10_taunt". A row
	// without announcers skips the loop and gives 0.
	for (s32 i = 0; rxRow.m_ppszAnnouncerNames && i < rxRow.m_iAnnouncerCount; ++i)
		if (const u32 uHash = FindDialogueEventHashForCharacterAction(rxRow.m_ppszAnnouncerNames[i], szAction))
			return uHash;
	return 0;
}

// The event must exist, as its priority is read without a check; PlayDialogueEvent has made sure
// of that. PlayEvent gets the address of the slot's handle, the only way a handle other than -1
// enters the slot.
s32 Vand_Dialogue_Manager::StartInSlot(s32 iSlot, u32 uEventID, u32 uGuid)
{
	Kelvo_Dialogue_Event* pxEvent = Kelvo_Dialogue_System::FindEvent(uEventID);
	s_uEventGuids[iSlot] = uGuid;
	s_fEventPriorities[iSlot] = f32(pxEvent->m_cPriority);
	Kelvo_Dialogue_System::PlayEvent(pxEvent, uGuid, &s_iEventHandles[iSlot]);
	return 1;
}

// A finished slot is freed first; a free slot takes the event; with both busy, the event takes the
// slot of the lowest priority (below 100, slot 0 on a tie) when its own is strictly higher.
s32 Vand_Dialogue_Manager::PlayDialogueEvent(u32 uEventID, u32 uGuid)
{
	Kelvo_Dialogue_Event* pxEvent = Kelvo_Dialogue_System::FindEvent(uEventID);
	if (!pxEvent)
		return 0;
	for (s32 i = 0; i < kiNumSlots; ++i)
	{
		if (s_iEventHandles[i] != -1 && !Kelvo_Dialogue_System::IsPlaying(s_iEventHandles[i]))
		{
			Kelvo_Dialogue_System::Stop(s_iEventHandles[i]);
			s_fEventPriorities[i] = -1.0f;
			s_uEventGuids[i] = kuNoGuid;
		}
		// Slots are tried in order and the first free one ends the search, so when slot 0 takes
		// the event, a finished event in slot 1 stays there until a later call.
		if (s_iEventHandles[i] == -1)
			return StartInSlot(i, uEventID, uGuid);
	}
	s32 iLowest = -1;
	// A slot at priority 100 or more is never below this start value, so its event cannot be cut
	// off; with both slots like that, iLowest stays -1 and the new event is refused.
	f32 fLowest = 100.0f;
	for (s32 i = 0; i < kiNumSlots; ++i)
	{
		if (s_fEventPriorities[i] < fLowest)
		{
			fLowest = s_fEventPriorities[i];
			iLowest = i;
		}
	}
	// With the slots at 20 and 50, a new event of priority 30 replaces the one in slot 0, while
	// one of priority 20 is refused.
	if (iLowest < 0 || f32(pxEvent->m_cPriority) <= fLowest)
		return 0;
	// The old event has to be stopped before StartInSlot passes the handle's address on for the
	// new one, while the slot still holds the old handle.
	Kelvo_Dialogue_System::Stop(s_iEventHandles[iLowest]);
	return StartInSlot(iLowest, uEventID, uGuid);
}

bool Vand_Dialogue_Manager::IsDialogueEventStillPlaying(u32 uGuid)
{
	for (s32 i = 0; i < kiNumSlots; ++i)
	{
		if (s_uEventGuids[i] != uGuid)
			continue;
		// A slot keeps its speaker's GUID after the event has ended, until a later
		// PlayDialogueEvent or a reset replaces it, so a matching GUID alone does not mean that
		// the event is still playing.
		return s_iEventHandles[i] != -1 && Kelvo_Dialogue_System::IsPlaying(s_iEventHandles[i]);
	}
	return false;
}
