#pragma once
// "SDEV": one sound event (versions 0 to 4): its name, ranges, types, flags, items by name hash (unknown ones
// dropped), the variable block of a variable event and its mixer channel. A name already in the store, a count past
// the body or a type out of range refuses the chunk, and nothing is made.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_SoundEvent_Event : Kelvo_Chunk_Header
{
	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_SoundEvent_Event) == 16, "the SDEV header is 16 bytes");
