#pragma once
// "plpr", the progress of both player profiles of the settings, the first then the second, back to
// back, then padding to the next multiple of 4 of the stream's position. Per profile (version 3):
//   the name, wide, with its terminator (at most 16 characters)       from version 2
//   the collectible bits: 9 bytes of the first character, 4 of the fourth, 10 of the second, 7 of
//   the third, then the 5 bytes of cliches                            every version
//   u32 levels complete, u32 tutorials complete, u32 last level        from version 3
// The volumes and times are not saved. Versions 1 to 3 are read; others are skipped unread.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

class Kelvo_Chunk_Stream;

struct Vand_Chunk_PlayerProfile : Kelvo_Chunk_Header
{
	static constexpr s32 kiVersion = 3;
	static constexpr s32 kiOldestVersion = 1;

	static void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream);
	// Reads both profiles from the body after this header; a name read marks its profile changed.
	// Nothing is changed, and false returned, for a version not read or a body that is cut short or
	// holds a name without its terminator (a line in the load log says which).
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) const;
};
static_assert(sizeof(Vand_Chunk_PlayerProfile) == Kelvo_Chunk_Header::STANDARD_SIZE, "plpr has the standard header");
