#pragma once
// The top layer of the game: its two start-up halves between the engine's, the main loop's state
// machine and its shutdown. Static members only.
//
// Each main-loop pass first applies a pending change of state, then runs the current state (the
// development front end, a running level, the one-pass level-load request, the level transition or
// the quit), then the engine's primary timer. A state change is only ever requested (RequestState
// stores it and nothing else) and takes effect at the start of the next pass; entering and leaving the
// in-game state is the only place where a level is started and ended, and the message layer runs
// exactly while a level does.
//
// Start-up and shutdown are tables of named steps, as the engine's are, so that their order is
// written once and can be observed.
#include "Kelvo/Independent/Core/Kelvo_Core.h"

enum VAND_GAMESTATE_ID : s32
{
	VAND_GAMESTATE_VOID = 0,
	VAND_GAMESTATE_IN_GAME = 1,
	VAND_GAMESTATE_SHUTTING_DOWN = 2,
	VAND_GAMESTATE_MENU_LOAD_LEVEL_REQUEST = 3,
	VAND_GAMESTATE_TRANSITION = 4,
	VAND_GAMESTATE_FRONT_END_DEVELOPMENT = 5,
};

enum VAND_CORE_SEQUENCE
{
	VAND_CORE_SEQUENCE_EARLY_INITIALISE,
	VAND_CORE_SEQUENCE_LATE_INITIALISE,
	VAND_CORE_SEQUENCE_SHUTDOWN,
	VAND_CORE_SEQUENCE_COUNT
};

class Vand_Core
{
public:
	// After the engine's early start-up: language, the game's chunk parser, the entity hooks, the
	// seeded generator.
	static void EarlyInitialise();
	// After the engine's late start-up: the physics hooks, saving, the common data, the HUD, the
	// upgrades and the settings.
	static void LateInitialise();
	// One pass; false in the pass that enters the quit state.
	static bool MainLoop();
	// After the last pass, before the engine's shutdown.
	static void Shutdown();
	// Stores the state for the next pass; a later request in the same frame wins.
	static void RequestState(VAND_GAMESTATE_ID eState);
	static void CheckForStateChange();
	static void ExecuteState_InGame();
	static void ExecuteState_Transition();

	static void Platform_EarlyInitialise();
	static void Platform_LateInitialise();
	static const char* Platform_GetLevelExtension();
	static u32 Platform_GetLanguage();
	// The front end's level file could not be read: a line on standard error, and the program stops
	// with the status of a panic stop.
	static void Platform_StopWithoutFrontEnd(const char* szLevelName);
	// Whether a level path names the front-end level ("envs\Frontend" with any extension, any case).
	static bool IsFrontEndLevel(const char* szLevelName);

	// The steps of a sequence, in order.
	static const Kelvo_Core::Step* GetSteps(VAND_CORE_SEQUENCE eSequence, u32& ruCount);
	// Called with each step's name just before the step runs (null: nobody watches).
	static void SetStepObserver(Kelvo_Core::StepObserver pfnObserver);

	static VAND_GAMESTATE_ID s_eGameState;
	static VAND_GAMESTATE_ID s_ePendingGameState;
	static bool s_bReadyToQuit;
	// The running level was started from the development front end: leaving it returns there.
	static bool s_bStartedFromDevMenu;

private:
	static void RunSequence(VAND_CORE_SEQUENCE eSequence);
	static void LeaveState(VAND_GAMESTATE_ID eState);
	static void EnterState(VAND_GAMESTATE_ID eState);
	static void UpdateFrontEnd();
	// Leaves the running level as its exit request does.
	static void Exit();
	static void LeaveUnreadLevel();
	static void DrawTransitionScreen();
	// The new level's names and game type from the pending short name and the level being left.
	static void ChooseTransitionLevel();
};
