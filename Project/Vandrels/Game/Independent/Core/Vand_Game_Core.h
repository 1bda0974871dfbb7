#pragma once
// The running level. The state machine starts it (Initialise) on entering the in-game state and ends
// it (Shutdown) on leaving; in between Update runs one in-game frame per main-loop pass. Menus,
// triggers, the HUD and the server's message handler talk to it through one-frame request flags,
// which the frame and the state machine act on at fixed points.
//
// This holds the request flags, the level's statistics and the part of the level start that the
// flags and the carried state need: the carried state applied, the requests and statistics cleared.
// Loading the level behind the loading page, the players and the frame come with the level start.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Vand_Game_Core
{
public:
	static void Initialise();
	static void Update();
	static void Shutdown();

	static void IncrementDeaths() { ++s_uNumDeaths; }

	static bool s_bRequestExit;		// leave for the front-end level, or the development front end
	static bool s_bRequestContinue; // go on to the next level
	static bool s_bRequestWin;
	static bool s_bRequestFail;
	static bool s_bRequestPause;
	static bool s_bRequestInterrupt;
	static bool s_bRequestObjectives;
	static bool s_bRequestCheckpoint; // survives into the next level until a frame acts on it
	static bool s_bRequestRestart;	  // likewise
	static f32 s_fLevelTimer;		  // seconds of game time in the level
	static u32 s_uNumDeaths;
};
