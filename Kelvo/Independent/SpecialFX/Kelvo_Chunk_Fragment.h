#pragma once
// "FRAG": one fragment type. Flag bit 0 makes it animated. The body: the fragment hash, the signed
// count of entries, then the entries (24 bytes each: shape hash, position, flags, quantity).
//
// A hash already known is refused (the first type stays), as is a type past the table of 100 or a
// count that is negative or does not fit the body, with a line in the load log for the last two.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_Fragment : Kelvo_Chunk_Header
{
	static constexpr u32 kuFlagAnimated = 1u << 0;
	static constexpr u32 kuEntryBytes = 24;

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_Fragment) == 16, "the FRAG header is the standard header");
