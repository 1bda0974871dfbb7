#pragma once
// "HSKN": a skin: its name, vertex records (skipped), parents and rest frames, then by version and
// flags the per-bone sections with their collision meshes, a collision box, a collision mesh and the
// mirror table. A skin of a name already loaded is declined silently.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_Hierarchy_Skin : Kelvo_Chunk_Header
{
	Kelvo_BE<s32> NumberOfVertices;
	Kelvo_BE<s32> NumberOfBones;

	// True when the chunk was taken, false when it was declined or refused.
	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_Hierarchy_Skin) == 24, "the HSKN header");
