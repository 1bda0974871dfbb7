#pragma once
// The game's dialogue events: named "<character>_<level>_<action>" by the speaking character's and the
// current level's dialogue names and an action name, with "<character>_global_<action>" as the
// level-independent fallback; the level table (with each level's announcers), the character table and
// the action names that the scheme needs; and the two playing slots with priorities, so that at most two
// game dialogue events sound at once and a more important one cuts off a less important one.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

enum VAND_DIALOGUE_ACTIONNAMES : u32
{
	VAND_DIALOGUE_ACTIONNAME_AIRSTATE,
	VAND_DIALOGUE_ACTIONNAME_AMBIENT,
	VAND_DIALOGUE_ACTIONNAME_ATTACKED_KNOCKDOWN,
	VAND_DIALOGUE_ACTIONNAME_ATTACKED_KNOCKDOWN_JORV,
	VAND_DIALOGUE_ACTIONNAME_ATTACKED_KNOCKDOWN_TOVIK,
	VAND_DIALOGUE_ACTIONNAME_ATTACKED_PROJECTILE,
	VAND_DIALOGUE_ACTIONNAME_BILLBOARD_HIT,
	VAND_DIALOGUE_ACTIONNAME_ENEMY_DEFEATED,
	VAND_DIALOGUE_ACTIONNAME_ENEMY_DEFEATED_COP,
	VAND_DIALOGUE_ACTIONNAME_ENEMY_DEFEATED_KID,
	VAND_DIALOGUE_ACTIONNAME_FROM_ACTIVEPC_CHAR_SWITCH,
	VAND_DIALOGUE_ACTIONNAME_FROM_BUDDYPC_POSITIVE,
	VAND_DIALOGUE_ACTIONNAME_HATCH1,
	VAND_DIALOGUE_ACTIONNAME_HATCH1_CLOSE,
	VAND_DIALOGUE_ACTIONNAME_HATCH1_DESTROYED,
	VAND_DIALOGUE_ACTIONNAME_HATCH1_OPEN,
	VAND_DIALOGUE_ACTIONNAME_HATCH2_CLOSE,
	VAND_DIALOGUE_ACTIONNAME_HATCH2_DESTROYED,
	VAND_DIALOGUE_ACTIONNAME_HATCH2_OPEN,
	VAND_DIALOGUE_ACTIONNAME_HATCH3_OPEN,
	VAND_DIALOGUE_ACTIONNAME_HINT_CANT_DAMAGE_GRUM,
	VAND_DIALOGUE_ACTIONNAME_GRUM_FIRST_SIGHTED,
	VAND_DIALOGUE_ACTIONNAME_GRUM_LAZER_WINDUP,
	VAND_DIALOGUE_ACTIONNAME_GRUM_SEARCH_ENDS,
	VAND_DIALOGUE_ACTIONNAME_GRUM_SEARCH_MODE_START,
	VAND_DIALOGUE_ACTIONNAME_GRUM_STOMP_WINDUP,
	VAND_DIALOGUE_ACTIONNAME_LOWHEALTH_JORV,
	VAND_DIALOGUE_ACTIONNAME_LOWHEALTH_TOVIK,
	VAND_DIALOGUE_ACTIONNAME_LOWHEALTH_HALDA,
	VAND_DIALOGUE_ACTIONNAME_TILLOW_ACTIVATED,
	VAND_DIALOGUE_ACTIONNAME_MOBLEADER_ATTACK_ENEMY,
	VAND_DIALOGUE_ACTIONNAME_MOBLEADER_BUILD_OBJECT,
	VAND_DIALOGUE_ACTIONNAME_MOBLEADER_DESTROY_OBJECT,
	VAND_DIALOGUE_ACTIONNAME_MOBLEADER_GATHER,
	VAND_DIALOGUE_ACTIONNAME_MOBLEADER_MEMBER_JOIN,
	VAND_DIALOGUE_ACTIONNAME_MOBLEADER_WAIT_THERE,
	VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_CURRENTLY_ATTACKING_ENEMY,
	VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_CURRENTLY_BUILDING_OBJECT,
	VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_CURRENTLY_DESTROYING_OBJECT,
	VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_CURRENTLY_WAITING,
	VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_GO_ATTACK_ENEMY,
	VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_GO_BUILD_OBJECT,
	VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_GO_DESTROY_OBJECT,
	VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_GO_WAIT,
	VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_JOIN,
	VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_TASK_COMPLETE,
	VAND_DIALOGUE_ACTIONNAME_PC_SIGHTED,
	VAND_DIALOGUE_ACTIONNAME_REACT_JORVMAN,
	VAND_DIALOGUE_ACTIONNAME_REACT_COMBAT,
	VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD,
	VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_BURGER,
	VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_CHOCOCHUNK,
	VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_CHOCOLATE,
	VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_CROCTAIL,
	VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_CUPCAKE,
	VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_DONUT,
	VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_ESCARGOT,
	VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_FORTUNECOOKIE,
	VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_FRENCHBREAD,
	VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_HAGGIS,
	VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_HOTDOG,
	VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_MEATBALL,
	VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_NACHOHAT,
	VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_PIZZA,
	VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_PRETZEL,
	VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_RICEBOX,
	VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_SHRIMPSKEWER,
	VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_SPAGHETTI,
	VAND_DIALOGUE_ACTIONNAME_REACT_EATFOOD_TACO,
	VAND_DIALOGUE_ACTIONNAME_REACT_FLEE,
	VAND_DIALOGUE_ACTIONNAME_REACT_TOVBALL,
	VAND_DIALOGUE_ACTIONNAME_REACT_TOVBALL_INITIAL,
	VAND_DIALOGUE_ACTIONNAME_REACT_HELIUM_INITIAL,
	VAND_DIALOGUE_ACTIONNAME_REACT_HOG_INITIAL,
	VAND_DIALOGUE_ACTIONNAME_REACT_OTHER_CONTESTANTS,
	VAND_DIALOGUE_ACTIONNAME_DORVENNA_MOVING_2_NUBKINS,
	VAND_DIALOGUE_ACTIONNAME_DORVENNA_READY_4_ATTACK,
	VAND_DIALOGUE_ACTIONNAME_DORVENNA_START_ATTACK,
	VAND_DIALOGUE_ACTIONNAME_TAUNT,
	VAND_DIALOGUE_ACTIONNAME_WIRE_RIP,
	VAND_DIALOGUE_NUMACTIONNAMES,
};
static_assert(VAND_DIALOGUE_ACTIONNAME_REACT_COMBAT == 48 && VAND_DIALOGUE_NUMACTIONNAMES == 80);

// A row of the level table: the start of the level file's name (without folders, any case), the
// level's dialogue name, and its announcers' dialogue names in order of preference.
struct Vand_Dialogue_NameMapping
{
	const char* m_szKelvoName;
	const char* m_szVoxName;
	const char* const* m_ppszAnnouncerNames;
	s32 m_iAnnouncerCount;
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
	static constexpr s32 kiNumSlots = 2;
	static constexpr u32 kuNameSize = 64;

	// The level's dialogue name forgotten, both slots emptied without stopping anything.
	static void ResetForNewLevel();
	// Stops the event of each slot that holds one.
	static void Shutdown();
	// Plays the event for the speaker in a slot; 1 when a slot was given to it, 0 otherwise.
	static s32 PlayDialogueEvent(u32 uEventID, u32 uGuid);
	// Whether the first slot started for the speaker still plays.
	static bool IsDialogueEventStillPlaying(u32 uGuid);

	// The action's name; empty for an action without one.
	static const char* GetActionString(u32 eAction);
	// The first character row whose hash is the given one; -1 when none.
	static s32 GetMappingIndexForChar(u32 uSkinHash);
	// The row's dialogue name; null for an index outside the table.
	static const char* GetDialogueVoxCharacterName(s32 iIndex);
	// The first level row whose engine name starts the current level's file name; -1 when none.
	static s32 GetCurLevelNameMappingIndex();
	// The hash of the character's event for the action in this level, else its global one; 0 when the
	// dialogue store has neither.
	static u32 FindDialogueEventHashForCharacterAction(const char* szCharacter, const char* szAction);
	// The first of the level's announcers that has an event for the action; 0 when none has.
	static u32 FindDialogueEventHashForAnnouncerAction(const char* szAction);

	// The character table; a test may put rows of its own in its place.
	static const Vand_Dialogue_NameHashMapping* s_pxCharacterRows;
	static s32 s_iNumCharacterRows;

	static const char* g_szCurVoxLevelName;
	static s32 s_iEventHandles[kiNumSlots];
	static f32 s_fEventPriorities[kiNumSlots];
	static u32 s_uEventGuids[kiNumSlots];

private:
	static u32 FindEvent(const char* szFormat, const char* szFirst, const char* szSecond, const char* szThird);
	static s32 StartInSlot(s32 iSlot, u32 uEventID, u32 uGuid);
};

extern const Vand_Dialogue_NameMapping g_axVAND_DIALOGUE_LEVELNAMEMAPPINGS[22];
extern Vand_Dialogue_NameHashMapping g_axVAND_DIALOGUE_CHARACTERNAMEMAPPINGS[81];
extern const char* const g_Vand_Dialogue_ActionNames[VAND_DIALOGUE_NUMACTIONNAMES];
