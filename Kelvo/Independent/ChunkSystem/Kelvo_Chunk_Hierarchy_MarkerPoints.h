#pragma once
// "HMPT": a loaded skin's marker points: per marker a position, an orientation, a bone (-1 for the
// model itself) and a name. A skin that has markers declines a second chunk.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_Hierarchy_MarkerPoints : Kelvo_Chunk_Header
{
	Kelvo_BE<s32> NumberOfMarkerPoints;

	// True when the chunk was taken, false when it was declined or refused.
	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_Hierarchy_MarkerPoints) == 20, "the HMPT header");
