#pragma once
// The running level. The state machine starts it (Initialise) on entering the in-game state and ends
// it (Shutdown) on leaving; in between Update runs one in-game frame per main-loop pass and draws it.
// Static members only.
//
// The level start loads the level file on the program's one worker thread, the loading thread, while
// the main thread keeps a loading page on screen; then it creates the local players (Vand_Player),
// sets up the level's entities, menus, HUD and score and takes the level-start save. The two threads
// share only the level name, which the main thread leaves alone during the load, and the finished
// flag.
//
// Menus, triggers, the HUD and the server's message handler talk to the running level through
// one-frame request flags (exit, continue, win, fail, pause, interrupt, objectives, checkpoint,
// restart, a player dropping in or out), which the frame and the state machine act on at fixed points
// of the frame. Pausing works through the engine's game time scale only: 0.0 while a pause condition
// holds, 1.0 again afterwards.
//
// The start, the end, the restore from a save block and the frame each run their named steps in a
// fixed order; an observer (SetStepObserver) sees each step's name as it runs, and, within the frame,
// the name of every request it acts on (tests trace the order through it).
#include "Kelvo/Independent/Core/Kelvo_Core.h"

class Kelvo_ProtoSaveBlock;

enum PENDINGPLAYERCHANGE : u32
{
	PENDINGPLAYERCHANGE_NONE = 0,
	PENDINGPLAYERCHANGE_DROPIN = 1,
	PENDINGPLAYERCHANGE_DROPOUT = 2,
};

enum VAND_GAME_CORE_SEQUENCE
{
	VAND_GAME_CORE_SEQUENCE_INITIALISE,
	VAND_GAME_CORE_SEQUENCE_SHUTDOWN,
	VAND_GAME_CORE_SEQUENCE_LOAD_FROM_BLOCK,
	VAND_GAME_CORE_SEQUENCE_UPDATE,
	VAND_GAME_CORE_SEQUENCE_RENDER,
	VAND_GAME_CORE_SEQUENCE_COUNT
};

class Vand_Game_Core
{
public:
	// Page IDs of the load pages: the story's and the four mini-games'.
	static constexpr u32 kuLoadPageID = 0x63604E3A;
	static constexpr u32 kuSuperfoodLoadPageID = 0x8430C278;
	static constexpr u32 kuCatapultLoadPageID = 0x8430C096;
	static constexpr u32 kuJorvWingsLoadPageID = 0x8430C07A;
	static constexpr u32 kuTovikBowlingLoadPageID = 0x8430C11F;
	// The objectives pages the frame opens.
	static constexpr u32 kuObjectivesPageID = 0x6683B7EA;
	static constexpr u32 kuObjectivesFallbackPageID = 0xFB365875;
	// The local players' GUIDs: 1000 + local index.
	static constexpr u32 kuFirstLocalPlayerGuid = 1000;
	// A save block holding nothing but its engine header and terminator.
	static constexpr u32 kuEmptySaveBlockSize = 24;

	// Starts the level named by the settings; returns when it is ready to run.
	static void Initialise();
	// One in-game frame, drawn.
	static void Update();
	// Draws the frame.
	static void Render();
	// Ends the level: the local players, dialogue, debug overlay, HUD and menu pages go.
	static void Shutdown();

	// Writes the running level into the block (emptied first).
	static void SaveToBlock(Kelvo_ProtoSaveBlock* pxBlock);
	// Rebuilds the running level from the block; an empty block (its frame only) is refused with false
	// and nothing changed. Otherwise the answer is the engine's load's.
	static bool LoadFromBlock(const Kelvo_ProtoSaveBlock* pxBlock);

	// Main thread: "GUIMenu\wii.guiBE", the platform's menu pages.
	static void Platform_InitialiseAfterLoad();

	static bool IsInitialising() { return g_bIsInitialising; }
	static bool IsLoadingCheckpointData() { return g_bIsLoadingCheckpointData; }
	static void SetLoadingCheckpointData(bool bLoading) { g_bIsLoadingCheckpointData = bLoading; }
	static bool IsForcingEnableControls() { return g_bForceEnableControls; }
	static void ResetForceEnableControls() { g_bForceEnableControls = false; }
	static void IncrementDeaths() { ++s_uNumDeaths; }
	// A later request in the same frame wins.
	static void RequestDropIn() { g_ePendingPlayerChange = PENDINGPLAYERCHANGE_DROPIN; }
	static void RequestDropOut() { g_ePendingPlayerChange = PENDINGPLAYERCHANGE_DROPOUT; }
	// A mini-game menu is open, or a win, fail, pause, interrupt or objectives request holds.
	static bool IsPaused();
	// The level's file could not be read as a chunk file (missing, empty, no header): the level start
	// went on with nothing from it, and the load log names the file and why.
	static bool HasLevelFileFailed() { return s_bLevelFileFailed; }

	// The steps of a sequence, in order (the frame's conditional actions are not among them).
	static const Kelvo_Core::Step* GetSteps(VAND_GAME_CORE_SEQUENCE eSequence, u32& ruCount);
	// Called with each step's name just before the step runs, and with the name of each request the
	// frame acts on (null: nobody watches).
	static void SetStepObserver(Kelvo_Core::StepObserver pfnObserver);
	// Tells the observer, when there is one.
	static void Report(const char* szName);

	static bool g_bIsInitialising;
	static bool g_bIsLoadingCheckpointData;
	static bool g_bForceEnableControls; // "WiiMoments.ForceEnableControls"
	static bool g_bShowEntityStats;		// "Debug.ShowEntityStats"
	static PENDINGPLAYERCHANGE g_ePendingPlayerChange;

	static bool s_bRequestExit;		// leave for the front-end level, or the development front end
	static bool s_bRequestContinue; // go on to the next level
	static bool s_bRequestWin;
	static bool s_bRequestFail;
	static bool s_bRequestPause;
	static bool s_bRequestInterrupt;
	static bool s_bRequestObjectives;
	static bool s_bRequestCheckpoint; // "Checkpoint.BackToCheckpoint"; survives into the next level
	static bool s_bRequestRestart;	  // likewise
	static f32 s_fLevelTimer;		  // seconds of game time in the level
	static u32 s_uNumDeaths;
	static bool s_bLevelFileFailed; // set by each level start's load

private:
	static void RunSequence(VAND_GAME_CORE_SEQUENCE eSequence);
};
