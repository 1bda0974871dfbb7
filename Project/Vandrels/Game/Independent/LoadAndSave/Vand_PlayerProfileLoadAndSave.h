#pragma once
// The front of the flash operations on player profiles: the result and operation state that the
// menus and the save manager watch. An operation runs from its begin (result in progress) until the
// flash slots report it finished (result inactive again); success or failure is told by the
// operation state. The operations themselves come with the flash save slots.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

enum VAND_LOADSAVE_RESULT : u32
{
	VAND_LOADSAVE_INACTIVE = 0,
	VAND_LOADSAVE_IN_PROGRESS = 1,
	VAND_LOADSAVE_COMPLETE = 2,
	VAND_LOADSAVE_FAILED = 3,
	VAND_LOADSAVE_CANCELLED = 4,
	VAND_LOADSAVE_NOTNEEDED = 5,
};

class Vand_PlayerProfileLoadAndSave
{
public:
	// Once per in-game frame: the flash operation under way moves on (none runs yet).
	static void Platform_Update() {}

	static VAND_LOADSAVE_RESULT s_eResult;
	// 1 an operation was started, 2 a load succeeded, 3 a save succeeded.
	static u32 s_bLoadSaveOperationState;
	// The profile slot chosen in the profile menus; -1 none (a new game).
	static s32 s_iProfileSlotIndex;
	static u32 s_uReadingProfileNumber;
	static bool s_bAutosaveOn;
};
