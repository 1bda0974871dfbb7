#pragma once
// The development front end: the game's first screen, on which a developer picks a game type, a level
// and the number of players, or goes on into the real menus. The state machine calls Initialise when
// it enters the front-end state, Update every pass while in it and Shutdown when it leaves.
//
// This holds the two answers the state machine reads: the screen has finished, and the developer
// asked to quit. The screen itself (its drawing, its choices, the level list) comes with the front
// end; until then it never finishes.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Vand_DevelopmentFrontEnd
{
public:
	static void Initialise();
	static void Shutdown();
	// The screen has finished (a level is chosen, or the developer quits).
	static bool Update();

	static bool s_bSetupComplete;
	static bool s_bQuitRequested;
};
