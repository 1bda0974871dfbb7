#pragma once
// The saved state of the running level, kept in two save blocks of 256 KB: the level-start save and
// the last mid-level save (also the buffer a save is read into from flash memory), and the way back
// to them. A save is taken when a level has started, at a respawn point, at a transition trigger,
// when the episode-complete menu is left and when a new profile is made; a restore when the in-game
// frame finds a checkpoint or restart request, and once after a level start when a save read from
// flash memory waits to be applied.
//
// A restore is of the kind the last save (or the last save header read) asks for: a checkpoint load
// puts the whole level back through the engine and sends each player character to the respawn
// point it last reached; a non-checkpoint load reads only the game's progress chunks (header,
// profiles, upgrades, statistics) and leaves the level as it is.
//
// A save block holds, in order: "Kelvo   ", the header chunk "lshd", the engine's chunks (static
// messages, entities, music, dialogue, attractors), "plug", "plpr", "stat", and the 16-byte
// terminator. The same bytes, at their used length, are what a profile file in flash memory holds.
// A block read from flash memory is outside data: it is checked whole (header, every chunk's size,
// the terminator) before anything of it is applied.
//
// This class is also the game's front for the flash operations on the profiles, which it hands to
// the profile storage (Vand_PlayerProfileLoadAndSave); the profiles' names, descriptions and dates are
// the storage's own. Static members only; main thread.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_ProtoSaveBlock;
class Kelvo_StaticSaveBlock;

class Vand_LoadAndSave
{
public:
	static constexpr u32 kuSaveBlockSize = 0x40000;
	static constexpr u32 kuLevelFileNameSize = 64;

	// Makes each block that does not exist yet (an empty save), then the profile storage; once, at
	// start-up.
	static void Initialise();
	static void Shutdown();

	// Writes a save of the running level into the mid-level or the level-start block; restoring it
	// will be a checkpoint load when bToCheckpoint. A mini-game writes no mid-level save.
	static void DoSave(bool bMidLevel, bool bToCheckpoint);
	// Restores from the mid-level save (asked for, and there is one) or the level-start save, by the
	// kind of the last save. A mini-game restores no mid-level save.
	static void DoLoad(bool bMidLevel);
	// Applies, once after a level start, the save read from flash memory into the mid-level block
	// (when one waits, a profile is in use and the level is not a mini-game); the wait ends either way.
	static void DoRestoreCheckpoint();
	// The whole level from the block, then each player character to its respawn point.
	static void DoCheckpointLoad(const Kelvo_ProtoSaveBlock& rxBlock);
	// Only the game's chunks of the block: header, profiles, upgrades, statistics. A block that fails
	// the check is not read; a chunk whose reader refuses it is passed over.
	static void DoNonCheckpointLoad(const Kelvo_ProtoSaveBlock& rxBlock);
	// Sends every player character whose respawn point exists a teleport there (message 135), while
	// the message pool gives one. The second half of a checkpoint load.
	static void SendPlayersToRespawnPoints();
	// After a flash read: the header, then the progress chunks. False (nothing applied) when the
	// header cannot be read.
	static bool GameLoadedCallback(Kelvo_StaticSaveBlock& rxBlock);
	// Reads only the header chunk, which must come first: true for an empty save (nothing to read) and
	// for a header read or of a version passed over; false for a block that fails the check, a first
	// chunk that is not the header, or a header that is cut short.
	static bool RestoreHeader(Kelvo_StaticSaveBlock& rxBlock);
	// Whether data read from flash memory is a whole save: the block check the engine's load makes
	// before its reset. The third argument is not used.
	static bool LoadDataValidationFunction(const void* pData, u32 uSize, u32 uUnused);

	// The flash operations, handed to the profile storage.
	static void DoMemCardStartup();
	static void DoMemCardSave();
	static void DoMemCardAutosave();
	static void DoMemCardLoad();
	static void DoMemCardDelete();
	static void DoMemCardGetDirectory();

	// Keeps at most 63 characters; null empties the name.
	static void SetLevelFileName(const char* szName);
	// A flash operation on the profiles is under way.
	static bool IsBusy();
	static u32 GetLoadSaveOperationState();

	static Kelvo_StaticSaveBlock* s_pxMainSaveBlock;
	static Kelvo_StaticSaveBlock* s_pxMidLevelSaveBlock;
	static bool s_bHasMidLevelSave;
	// The kind of the last save written or save header read: true, restoring it is a checkpoint load.
	static bool s_bSaveReturnsToCheckpoint;
	// The mid-level block holds a save to apply after the next level start.
	static bool s_bIsLoadingSavedCheckpoint;
	// The level named by the last save header read.
	static char s_szLevelFileName[kuLevelFileNameSize];
};
