#pragma once
// The saved state of the running level, kept in two save blocks of 256 KB: the level-start save and
// the last mid-level save (also the buffer a save is read into from flash memory). This holds the
// blocks' life, the flags the game flow sets and whether a flash operation is under way; saving,
// restoring and the flash operations come with the save manager: until then a save writes nothing
// and a restore changes nothing.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_StaticSaveBlock;

class Vand_LoadAndSave
{
public:
	static constexpr u32 kuSaveBlockSize = 0x40000;

	// Makes each block that does not exist yet; once, at start-up.
	static void Initialise();
	static void Shutdown();
	// A flash operation on the profiles is under way.
	static bool IsBusy();
	// Writes a save of the running level into the mid-level or the level-start block.
	static void DoSave(bool bMidLevel, bool bToCheckpoint);
	// Restores the running level from the mid-level save (when there is one) or the level-start save.
	static void DoLoad(bool bMidLevel);
	// Applies a save read from flash memory once a level has started.
	static void DoRestoreCheckpoint();

	static Kelvo_StaticSaveBlock* s_pxMainSaveBlock;
	static Kelvo_StaticSaveBlock* s_pxMidLevelSaveBlock;
	static bool s_bHasMidLevelSave;
	static bool s_bSaveReturnsToCheckpoint;
	// The mid-level block holds a save to apply after the next level start.
	static bool s_bIsLoadingSavedCheckpoint;
};
