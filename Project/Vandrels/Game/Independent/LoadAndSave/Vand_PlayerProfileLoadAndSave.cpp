/*
 * Passes profile save operations through to the platform layer. Each operation that takes part in
 * the state tracking first writes OPERATION_STARTED to the shared operation state and then calls
 * its Platform_ counterpart, while the name, description and date calls go straight through. The
 * static members are shared by all callers, so they describe one operation at a time.
 */
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfileLoadAndSave.h"

VAND_LOADSAVE_RESULT Vand_PlayerProfileLoadAndSave::s_eResult = VAND_LOADSAVE_INACTIVE;
u32 Vand_PlayerProfileLoadAndSave::s_bLoadSaveOperationState = 0;
s32 Vand_PlayerProfileLoadAndSave::s_iProfileSlotIndex = 0;
u32 Vand_PlayerProfileLoadAndSave::s_uReadingProfileNumber = 0;
bool Vand_PlayerProfileLoadAndSave::s_bAutosaveOn = true;

void Vand_PlayerProfileLoadAndSave::Initialise() { Platform_Initialise(); }
void Vand_PlayerProfileLoadAndSave::Shutdown() { Platform_Shutdown(); }

void Vand_PlayerProfileLoadAndSave::Startup(Kelvo_StaticSaveBlock& rxBlock)
{
	// The state is written before the platform call, here and in the operations below, so that a
	// success value of 2 or 3 set during that call is not overwritten by 1.
	s_bLoadSaveOperationState = OPERATION_STARTED;
	Platform_BeginStartup(rxBlock);
}

void Vand_PlayerProfileLoadAndSave::ManualSave(const Kelvo_StaticSaveBlock& rxBlock)
{
	s_bLoadSaveOperationState = OPERATION_STARTED;
	Platform_BeginManualSave(rxBlock);
}

void Vand_PlayerProfileLoadAndSave::Autosave(const Kelvo_StaticSaveBlock& rxBlock)
{
	// Only the result tells of a skipped autosave: the operation state keeps its earlier value, so
	// a 3 there may belong to a previous save.
	if (!s_bAutosaveOn)
	{
		s_eResult = VAND_LOADSAVE_NOTNEEDED;
		return;
	}
	s_bLoadSaveOperationState = OPERATION_STARTED;
	Platform_BeginAutosave(rxBlock);
}

void Vand_PlayerProfileLoadAndSave::Load(Kelvo_StaticSaveBlock& rxBlock)
{
	s_bLoadSaveOperationState = OPERATION_STARTED;
	Platform_BeginLoad(rxBlock);
}

void Vand_PlayerProfileLoadAndSave::GetDirectory(Kelvo_StaticSaveBlock& rxBlock)
{
	s_bLoadSaveOperationState = OPERATION_STARTED;
	Platform_BeginGetDirectory(rxBlock);
}

void Vand_PlayerProfileLoadAndSave::Delete()
{
	s_bLoadSaveOperationState = OPERATION_STARTED;
	Platform_BeginDelete();
}

const char16_t* Vand_PlayerProfileLoadAndSave::GetProfileDateTimeText(u32 uSlot)
{
	return Platform_GetProfileDateTimeText(uSlot);
}

const char16_t* Vand_PlayerProfileLoadAndSave::GetProfileName(u32 uSlot) { return Platform_GetProfileName(uSlot); }

const char16_t* Vand_PlayerProfileLoadAndSave::GetProfileDescription(u32 uSlot)
{
	return Platform_GetProfileDescription(uSlot);
}

void Vand_PlayerProfileLoadAndSave::SetProfileDateTime(u32 uSlot, const Kelvo_Time& rxTime)
{
	Platform_SetProfileDateTime(uSlot, rxTime);
}

void Vand_PlayerProfileLoadAndSave::SetProfileName(u32 uSlot, const char16_t* wszName)
{
	Platform_SetProfileName(uSlot, wszName);
}

void Vand_PlayerProfileLoadAndSave::SetProfileDescription(u32 uSlot, const char16_t* wszDescription)
{
	Platform_SetProfileDescription(uSlot, wszDescription);
}
