#pragma once
// The game's dialogue: the lines characters speak on dialogue events. Here the action names the
// actors use, the character table that turns an actor's skin into a speaker, and the lookup of the
// event a speaker says for an action ("<speaker>_global_<action>"). The level's own events, the
// announcers and the playing slots come with the dialogue; until then the character table is empty,
// so no actor has a speaker and no line is said. A test may put rows of its own in the table.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

enum VAND_DIALOGUE_ACTIONNAMES : u32
{
	VAND_DIALOGUE_ACTIONNAME_ATTACKED_KNOCKDOWN = 2,
	VAND_DIALOGUE_ACTIONNAME_ATTACKED_KNOCKDOWN_JORV = 3,
	VAND_DIALOGUE_ACTIONNAME_ATTACKED_KNOCKDOWN_TOVIK = 4,
	VAND_DIALOGUE_ACTIONNAME_ENEMY_DEFEATED = 7,
	VAND_DIALOGUE_ACTIONNAME_ENEMY_DEFEATED_COP = 8,
	VAND_DIALOGUE_ACTIONNAME_ENEMY_DEFEATED_KID = 9,
	VAND_DIALOGUE_ACTIONNAME_FROM_BUDDYPC_POSITIVE = 11,
	VAND_DIALOGUE_ACTIONNAME_REACT_COMBAT = 48,
	VAND_DIALOGUE_NUMACTIONNAMES = 80,
};

// A row of the character table: the hash of the character's engine name (the skin), its dialogue
// name.
struct Vand_Dialogue_NameHashMapping
{
	u32 m_uKelvoNameHash;
	const char* m_szVoxName;
};

class Vand_Dialogue_Manager
{
public:
	static void ResetForNewLevel() {}
	static void Shutdown() {}
	// Starts the event's line for the speaker's GUID; whether it started. The playing slots come with
	// the dialogue: until then no line starts and none is playing, unless a test puts its own answers
	// in the two hooks.
	static bool PlayDialogueEvent(u32 uEventID, u32 uGuid) { return s_pfnPlay ? s_pfnPlay(uEventID, uGuid) : false; }
	static bool IsDialogueEventStillPlaying(u32 uGuid) { return s_pfnIsPlaying ? s_pfnIsPlaying(uGuid) : false; }
	static bool (*s_pfnPlay)(u32 uEventID, u32 uGuid);
	static bool (*s_pfnIsPlaying)(u32 uGuid);

	// The action's name; empty for an action without one.
	static const char* GetActionString(u32 eAction);
	// The first row whose hash is the given one; -1 when none.
	static s32 GetMappingIndexForChar(u32 uSkinHash);
	// The row's dialogue name; null for an index outside the table.
	static const char* GetDialogueVoxCharacterName(s32 iIndex);
	// The event's hash; 0 without a speaker or an action.
	static u32 FindDialogueEventHashForCharacterAction(const char* szCharacter, const char* szAction);
	// The level's announcers come with the dialogue: none.
	static u32 FindDialogueEventHashForAnnouncerAction(const char*) { return 0; }

	static const Vand_Dialogue_NameHashMapping* s_pxCharacterRows;
	static s32 s_iNumCharacterRows;
};
