#pragma once
// "HSKL": a lower-detail skin of a loaded root skin: the root's name, its own name, vertex records
// (skipped) and the distance from which it is drawn. It shares the root's bones and is linked at the
// end of the root's chain, outside the store.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_Hierarchy_SkinLOD : Kelvo_Chunk_Header
{
	// True when the chunk was taken, false when it was declined or refused.
	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_Hierarchy_SkinLOD) == 16, "the HSKL header");
