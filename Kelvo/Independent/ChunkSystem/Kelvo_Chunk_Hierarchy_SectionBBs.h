#pragma once
// "HSBB": a loaded skin's section boxes, one per bone, from which the skin's own box is made. A skin
// that has boxes declines a second chunk.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_Hierarchy_SectionBBs : Kelvo_Chunk_Header
{
	// True when the chunk was taken, false when it was declined or refused.
	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_Hierarchy_SectionBBs) == 16, "the HSBB header");
