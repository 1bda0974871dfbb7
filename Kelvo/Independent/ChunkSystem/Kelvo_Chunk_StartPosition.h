#pragma once
// The start-position chunk STPS, one per position: a 64-byte header (the chunk header, the
// orientation as nine floats e11 to e33 and the position x, y, z), then from version 2 the position's
// index and from version 3 its team. The entry goes into the current environment's table, which grows
// to hold the index (entries read earlier keep their data).
//
// A negative index, an index of MAX_INDEX or more, a body shorter than its version says or the
// absence of a current environment refuse the chunk with a line in the load log.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_StartPosition : Kelvo_Chunk_Header
{
	static constexpr s32 MAX_INDEX = 256;

	Kelvo_BE<f32> Orientation[9];
	Kelvo_BE<f32> Position[3];

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_StartPosition) == 64);
