#pragma once
// The in-game save: the state of the level in play written into a save block and restored from one,
// the engine's part of a checkpoint. A block holds, in order: the 8-byte header "Kelvo   ", the
// game's header chunk (lshd), the pending static messages (SMGM, only when any are pending), one ENTI
// chunk per savable server entity in ascending classification, the interactive music (MMUG), dialogue
// (DLIG) and attractor (ATIG) state, the game's chunks (plug, plpr, stat) and the 16-byte terminator.
// Each chunk is written and read by the system that owns its data.
//
// A block is outside data when it comes back from flash: its whole structure (every chunk's size at
// least its header and within the block, the terminator present) is checked before anything is
// reset, so a damaged save is refused with a line in the load log and leaves the level as it was.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_BE_Cursor;
class Kelvo_ChunkSource;
class Kelvo_ProtoSaveBlock;
struct Kelvo_Chunk_Header;

class Kelvo_LoadAndSave
{
public:
	// True when the block was completed (its terminator fitted).
	static bool SaveToBuffer(Kelvo_ProtoSaveBlock& rxBlock);
	// True when the block was read to its terminator. With bResetFirst, the level is emptied first
	// (only once the block has been checked).
	static bool LoadFromBuffer(const Kelvo_ProtoSaveBlock& rxBlock, bool bResetFirst);
	// The check a load makes before anything is reset: the "Kelvo" header, every chunk's size at least
	// its header and within the data, and the terminator. False, with a line in the load log naming
	// the fault, for data that fails it.
	static bool CheckSaveData(const void* pData, u32 uSize);

	// The game's hooks: its header chunk; its own chunks (false when they could not be written); one of
	// its chunks on load, given the header, the chunk's bytes after its ID and the chunk's place in the
	// block, which its refusals name (false for a chunk it does not know); and its own reset before a
	// load.
	static void Project_AddHeader(Kelvo_ProtoSaveBlock& rxBlock);
	static bool Project_SaveToBuffer(Kelvo_ProtoSaveBlock& rxBlock);
	static bool Project_LoadFromBuffer(const Kelvo_Chunk_Header* pxHeader, Kelvo_BE_Cursor& rxChunk,
									   const Kelvo_ChunkSource& rxSource);
	static void Project_ResetBeforeLoad();

private:
	static void SaveEntities(Kelvo_ProtoSaveBlock& rxBlock);
	static bool CheckChunks(const u8* pucBlock, u32 uSize);
	static void ResetBeforeLoad();
	static bool LoadChunks(const u8* pucBlock);
	static bool LoadChunk(const u8* pucChunk, u32 uChunkSize, u32 uOffset);
};
