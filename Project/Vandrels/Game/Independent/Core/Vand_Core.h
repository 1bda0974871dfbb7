#pragma once
// The top layer of the game: its start-up halves between the engine's, the main loop's state machine
// and its shutdown. A state change is only ever requested and takes effect at the start of the next
// main-loop pass.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

enum VAND_GAMESTATE_ID : s32
{
	VAND_GAMESTATE_VOID = 0,
	VAND_GAMESTATE_IN_GAME = 1,
	VAND_GAMESTATE_SHUTTING_DOWN = 2,
	VAND_GAMESTATE_MENU_LOAD_LEVEL_REQUEST = 3,
	VAND_GAMESTATE_TRANSITION = 4,
	VAND_GAMESTATE_FRONT_END_DEVELOPMENT = 5,
};

class Vand_Core
{
public:
	static void EarlyInitialise();
	static void LateInitialise();
	// One pass; false once the game is to quit.
	static bool MainLoop();
	static void Shutdown();
	static void RequestState(VAND_GAMESTATE_ID eState);
	static void CheckForStateChange();

	static u32 Platform_GetLanguage();
	static const char* Platform_GetLevelExtension();

	static VAND_GAMESTATE_ID s_eGameState;
	static VAND_GAMESTATE_ID s_ePendingGameState;
	static bool s_bReadyToQuit;
	static bool s_bStartedFromDevMenu;
};
