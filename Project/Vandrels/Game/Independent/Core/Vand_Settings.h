#pragma once
// The game's one place for the facts that outlive a level: the running level's file, the level the
// next transition loads, the number of local players, the game type, the two player profiles and the
// state carried across a transition. Static members only; nothing is allocated or released.
#include "Project/Vandrels/Game/Independent/Core/Vand_TransitionData.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfile.h"

enum VAND_GAMETYPES : u32
{
	VAND_GAMETYPE_NORMAL = 0,
	VAND_GAMETYPE_CHALLENGE_TIME = 1,
	VAND_GAMETYPE_CHALLENGE_COLLECTABLE = 2,
	VAND_GAMETYPE_CHALLENGE_NODEATH = 3,
	VAND_GAMETYPE_CHALLENGE_SPECIAL = 4,
	VAND_GAMETYPE_WIIMOMENT_SUPERFOOD = 5,
	VAND_GAMETYPE_WIIMOMENT_CATAPULT = 6,
	VAND_GAMETYPE_WIIMOMENT_JORVWINGS = 7,
	VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING = 8,
	VAND_GAMETYPE_FREEFORALL = 9,
	VAND_NUM_GAMETYPES = 10,
};

class Vand_Settings
{
public:
	static constexpr u32 kuLevelNameSize = 64;
	static constexpr u32 kuNumPlayerProfiles = 2;

	// Both profiles to their defaults; once, at start-up.
	static void Initialise();
	// Each keeps at most 63 characters.
	static void SetLevelName(const char* szName);
	static void SetPendingLevelName(const char* szName);
	static void SetNumberOfLocalPlayers(u32 uNumber) { s_uNumberOfLocalPlayers = uNumber; }
	// Callers pass 0 or 1.
	static Vand_PlayerProfile* GetPlayerProfile(u32 uIndex) { return &s_axPlayerProfile[uIndex]; }
	// The four mini-games, types 5 to 8.
	static bool IsMiniGame(VAND_GAMETYPES eType) { return u32(eType) - VAND_GAMETYPE_WIIMOMENT_SUPERFOOD < 4u; }
	static bool IsMiniGame() { return IsMiniGame(s_eGameType); }

	static char s_acLevelName[kuLevelNameSize];		   // path of the running or next level file
	static char s_szPendingLevelName[kuLevelNameSize]; // short name the next transition loads
	static Vand_PlayerProfile s_axPlayerProfile[kuNumPlayerProfiles];
	static Vand_TransitionData s_xTransitionData;
	static bool s_bIsServer;
	static u32 s_uNumberOfLocalPlayers;
	static VAND_GAMETYPES s_eGameType;
	static bool s_bExternalNetwork;
	static bool s_bOnline; // never on this platform
};
