#pragma once
// The in-game static-message chunk SMGM: the delayed static messages still pending when a save is
// taken. Version 1, flags 0; then the entry count (i32) and per entry 12 bytes: u16 block ID, u16
// message index, f32 remaining delay, u32 sender GUID; the waiting entries first in queue order, then
// those being sent from the last slot down. Written only when an entry is pending.
//
// Read back (after the load has dropped the pending delays), at most 100 entries are taken and the
// waiting count is the number taken. A chunk of a newer version, a negative count or entries past the
// chunk are refused whole with a line in the load log: no delay is restored.
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkSource.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

class Kelvo_Chunk_Stream;
class Kelvo_ProtoSaveBlock;

struct Kelvo_Chunk_StaticMessages_InGame : Kelvo_Chunk_Header
{
	static constexpr s32 VERSION = 1;
	static constexpr u32 ENTRY_SIZE = 12;

	static void Create(Kelvo_Chunk_Stream& rxStream);
	static void Create(Kelvo_ProtoSaveBlock& rxBlock);
	// Restores the pending delays from the chunk's body; false when refused (the load-log line names the
	// chunk's place in its source).
	bool Process(Kelvo_BE_Cursor& rxData, const Kelvo_ChunkSource& rxSource = Kelvo_ChunkSource::Unnamed()) const;
};
static_assert(sizeof(Kelvo_Chunk_StaticMessages_InGame) == Kelvo_Chunk_Header::STANDARD_SIZE);
