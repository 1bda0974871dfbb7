#pragma once
// "ATRT": the level's attractors. The body: the link table (u32 count, then the entries), the signed
// count of compiled attractors and each record (type, radius, node 0, node 1, ID, link count, the index
// of the first link when there are links, the normal from version 5, the flag word from version 6;
// enabled before it). The entity-relative attractors (from version 4) and the tree that follow are
// not read: the compiled attractors are what the climbing moves use.
//
// Versions below 3, a count that is negative or whose records do not fit the body, a record cut short
// or links that run past the link table refuse the chunk whole with a line in the load log; the
// attractor system keeps what it had.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_Attractors : Kelvo_Chunk_Header
{
	static constexpr s32 kiOldestVersion = 3;

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_Attractors) == Kelvo_Chunk_Header::STANDARD_SIZE);
