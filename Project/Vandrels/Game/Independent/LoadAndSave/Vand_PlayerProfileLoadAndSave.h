#pragma once
// The front of the flash operations on player profiles: the result and operation state that the
// menus and the save manager watch, and the platform layer (the Platform_ members, in the platform's
// folder) that hands each operation to the flash save slots.
//
// An operation runs from its begin (the operation state 1, the result in progress) until the flash
// slots report it finished (the result inactive again); success or failure is told by the operation
// state, which the slots' commands set to 2 for a load or 3 for a save that succeeded. With autosaves
// off an autosave ends at once in VAND_LOADSAVE_NOTNEEDED. On this platform the storage keeps no
// names, descriptions or dates of the profiles, and delete and directory do nothing.
#include "Kelvo/Independent/Core/Kelvo_Time_System.h"
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_StaticSaveBlock;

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
	enum : u32
	{
		OPERATION_STARTED = 1,
		OPERATION_LOADED = 2,
		OPERATION_SAVED = 3,
	};

	static void Initialise();
	static void Shutdown();
	// The start-up read into the block.
	static void Startup(Kelvo_StaticSaveBlock& rxBlock);
	static void ManualSave(const Kelvo_StaticSaveBlock& rxBlock);
	static void Autosave(const Kelvo_StaticSaveBlock& rxBlock);
	static void Load(Kelvo_StaticSaveBlock& rxBlock);
	static void GetDirectory(Kelvo_StaticSaveBlock& rxBlock);
	static void Delete();
	static const char16_t* GetProfileDateTimeText(u32 uSlot);
	static const char16_t* GetProfileName(u32 uSlot);
	static const char16_t* GetProfileDescription(u32 uSlot);
	static void SetProfileDateTime(u32 uSlot, const Kelvo_Time& rxTime);
	static void SetProfileName(u32 uSlot, const char16_t* wszName);
	static void SetProfileDescription(u32 uSlot, const char16_t* wszDescription);

	// Once per in-game frame: ends the operation under way when the flash slots report it finished.
	static void Platform_Update();

	static VAND_LOADSAVE_RESULT s_eResult;
	// 1 an operation was started, 2 a load succeeded, 3 a save succeeded.
	static u32 s_bLoadSaveOperationState;
	// The profile slot chosen in the profile menus, 0 after a profile was read from flash memory; -1
	// none (a new game). The file itself is chosen by the flash slots' own slot number.
	static s32 s_iProfileSlotIndex;
	// The slot handed to the storage while a save header is read.
	static u32 s_uReadingProfileNumber;
	static bool s_bAutosaveOn;

private:
	static void Platform_Initialise();
	static void Platform_Shutdown();
	static void Platform_BeginStartup(Kelvo_StaticSaveBlock& rxBlock);
	static void Platform_BeginManualSave(const Kelvo_StaticSaveBlock& rxBlock);
	static void Platform_BeginAutosave(const Kelvo_StaticSaveBlock& rxBlock);
	static void Platform_BeginLoad(Kelvo_StaticSaveBlock& rxBlock);
	static void Platform_BeginGetDirectory(Kelvo_StaticSaveBlock& rxBlock);
	static void Platform_BeginDelete();
	static const char16_t* Platform_GetProfileDateTimeText(u32 uSlot);
	static const char16_t* Platform_GetProfileName(u32 uSlot);
	static const char16_t* Platform_GetProfileDescription(u32 uSlot);
	static void Platform_SetProfileDateTime(u32 uSlot, const Kelvo_Time& rxTime);
	static void Platform_SetProfileName(u32 uSlot, const char16_t* wszName);
	static void Platform_SetProfileDescription(u32 uSlot, const char16_t* wszDescription);
};
