#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfileLoadAndSave.h"

VAND_LOADSAVE_RESULT Vand_PlayerProfileLoadAndSave::s_eResult = VAND_LOADSAVE_INACTIVE;
u32 Vand_PlayerProfileLoadAndSave::s_bLoadSaveOperationState = 0;
s32 Vand_PlayerProfileLoadAndSave::s_iProfileSlotIndex = 0;
u32 Vand_PlayerProfileLoadAndSave::s_uReadingProfileNumber = 0;
bool Vand_PlayerProfileLoadAndSave::s_bAutosaveOn = true;
