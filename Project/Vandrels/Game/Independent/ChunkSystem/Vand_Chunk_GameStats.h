#pragma once
// "stat", the running level's statistics in level files and save blocks: after the 16-byte header,
// version 1, the level timer (f32) and the death count (u32), big-endian. Other versions are left
// unread, with a line in the load log.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

class Kelvo_Chunk_Stream;

struct Vand_Chunk_GameStats : Kelvo_Chunk_Header
{
	static constexpr s32 kiVersion = 1;
	static constexpr u32 kuBodySize = 8;

	// The whole chunk, header included, from the game core's two statistics.
	static void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream);
	// Reads the body that follows this header into the game core. Both values are stored only when
	// the body holds both; false, with a line in the load log, when it did not, or for another
	// version (nothing is read then).
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) const;
	// The same for the body that follows this header in an open file: a body of this version and of
	// both values is read where the file's buffer holds it, any other through a stream over the body.
	bool ReadFromFile(int iFileHandle) const;
};
static_assert(sizeof(Vand_Chunk_GameStats) == Kelvo_Chunk_Header::STANDARD_SIZE, "stat has the standard header");
