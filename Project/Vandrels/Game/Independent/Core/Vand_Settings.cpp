/*
 * Holds the storage behind the settings' static members and gives their start-up values: one local
 * player, normal game type, server role on, both network flags off. The two name setters copy
 * their text into fixed 64-byte buffers, so the caller's string need not outlive the call.
 */
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"

#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"

char Vand_Settings::s_acLevelName[kuLevelNameSize] = {};
char Vand_Settings::s_szPendingLevelName[kuLevelNameSize] = {};
Vand_PlayerProfile Vand_Settings::s_axPlayerProfile[kuNumPlayerProfiles];
Vand_TransitionData Vand_Settings::s_xTransitionData = {};
bool Vand_Settings::s_bIsServer = true;
u32 Vand_Settings::s_uNumberOfLocalPlayers = 1;
VAND_GAMETYPES Vand_Settings::s_eGameType = VAND_GAMETYPE_NORMAL;
bool Vand_Settings::s_bExternalNetwork = false;
bool Vand_Settings::s_bOnline = false;

void Vand_Settings::Initialise()
{
	for (u32 i = 0; i < kuNumPlayerProfiles; ++i)
		s_axPlayerProfile[i].SetToDefault(i);
}

void Vand_Settings::SetLevelName(const char* szName)
{
	// The name is an argument of "%s" rather than the format itself, so a percent sign in it stays
	// plain text.
	Kelvo_PrintfToBfr(s_acLevelName, "%s", kuLevelNameSize, true, szName);
}

void Vand_Settings::SetPendingLevelName(const char* szName)
{
	Kelvo_PrintfToBfr(s_szPendingLevelName, "%s", kuLevelNameSize, true, szName);
}
