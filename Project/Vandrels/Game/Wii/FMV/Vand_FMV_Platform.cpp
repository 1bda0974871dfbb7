/*
 * Plays a film by name alone; the other arguments are ignored.
 */
#include "Kelvo/Wii/Bink/Kelvo_Wii_Bink.h"
#include "Project/Vandrels/Game/Independent/FMV/Vand_FMV.h"

void Vand_FMV::Platform_PlayFMV(const char* szName, const char*, bool, bool) { Kelvo_Wii_Bink::PlayFMV(szName, 0); }
