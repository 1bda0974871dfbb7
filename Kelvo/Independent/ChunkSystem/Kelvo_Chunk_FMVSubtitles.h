#pragma once
// "SUBT" (version 0): the level's subtitle table for movies, read into Kelvo_FMVSubtitles. After the
// 16-byte header a count n, then n records of a start and an end time (f32 seconds) and a text ID.
// A count of 0 empties the table.
//
// A version above 0, or a count whose records run past the chunk, refuses the chunk with a line in
// the load log, and the table in force stays.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_FMVSubtitles : Kelvo_Chunk_Header
{
	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_FMVSubtitles) == 16, "the SUBT header is 16 bytes");
