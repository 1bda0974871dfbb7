// The profile storage's platform layer: each operation goes to the flash save slots, which keep no
// names, descriptions or dates of the profiles; delete and directory do nothing here.
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfileLoadAndSave.h"
#include "Project/Vandrels/Game/Wii/LoadAndSave/PlayerProfile/Vand_Wii_LoadAndSave.h"

void Vand_PlayerProfileLoadAndSave::Platform_Initialise() { Vand_Wii_LoadAndSave::Initialise(); }
void Vand_PlayerProfileLoadAndSave::Platform_Shutdown() { Vand_Wii_LoadAndSave::Shutdown(); }

void Vand_PlayerProfileLoadAndSave::Platform_BeginStartup(Kelvo_StaticSaveBlock& rxBlock)
{
	Vand_Wii_LoadAndSave::BeginStartup(rxBlock);
	s_eResult = VAND_LOADSAVE_IN_PROGRESS;
}

void Vand_PlayerProfileLoadAndSave::Platform_BeginManualSave(const Kelvo_StaticSaveBlock& rxBlock)
{
	Vand_Wii_LoadAndSave::BeginManualSave(rxBlock);
	s_eResult = VAND_LOADSAVE_IN_PROGRESS;
}

void Vand_PlayerProfileLoadAndSave::Platform_BeginAutosave(const Kelvo_StaticSaveBlock& rxBlock)
{
	Vand_Wii_LoadAndSave::BeginAutoSave(rxBlock);
	s_eResult = VAND_LOADSAVE_IN_PROGRESS;
}

void Vand_PlayerProfileLoadAndSave::Platform_BeginLoad(Kelvo_StaticSaveBlock& rxBlock)
{
	Vand_Wii_LoadAndSave::BeginLoad(rxBlock);
	s_eResult = VAND_LOADSAVE_IN_PROGRESS;
}

void Vand_PlayerProfileLoadAndSave::Platform_BeginGetDirectory(Kelvo_StaticSaveBlock&) {}
void Vand_PlayerProfileLoadAndSave::Platform_BeginDelete() {}

// The slots' busy flag follows the flash layer every frame, whether or not an operation runs.
void Vand_PlayerProfileLoadAndSave::Platform_Update()
{
	const bool bFinished = Vand_Wii_LoadAndSave::Update();
	if (s_eResult == VAND_LOADSAVE_IN_PROGRESS && bFinished)
		s_eResult = VAND_LOADSAVE_INACTIVE;
}

const char16_t* Vand_PlayerProfileLoadAndSave::Platform_GetProfileDateTimeText(u32) { return nullptr; }
const char16_t* Vand_PlayerProfileLoadAndSave::Platform_GetProfileName(u32) { return nullptr; }
const char16_t* Vand_PlayerProfileLoadAndSave::Platform_GetProfileDescription(u32) { return nullptr; }
void Vand_PlayerProfileLoadAndSave::Platform_SetProfileDateTime(u32, const Kelvo_Time&) {}
void Vand_PlayerProfileLoadAndSave::Platform_SetProfileName(u32, const char16_t*) {}
void Vand_PlayerProfileLoadAndSave::Platform_SetProfileDescription(u32, const char16_t*) {}
