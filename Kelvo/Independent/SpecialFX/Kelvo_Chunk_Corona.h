#pragma once
// "CRNA": static coronas appended to the level's array. The header adds the signed count of records.
// The body: 4 skipped bytes from version 1; then each record: 12 skipped bytes (from version 1), red,
// green, blue, radius, the texture's index in the file's own list (-1 none), position, direction, the
// flag word, a name (from version 2, dropped) and 4 skipped bytes (from version 3).
//
// A count that is negative or whose records do not fit the body refuses the chunk whole with a line
// in the load log; nothing of it is applied.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_Corona : Kelvo_Chunk_Header
{
	Kelvo_BE<s32> m_iNumberOfCoronas;

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_Corona) == 20, "the CRNA header is the standard header and the count");
