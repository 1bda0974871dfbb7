#pragma once
// "HSND": the sound definitions of a loaded skin, or with flag 0x1 of a loaded animation; fields a
// version lacks take their defaults. An owner that has definitions declines a second chunk.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_Hierarchy_Sounds : Kelvo_Chunk_Header
{
	Kelvo_BE<s32> m_iNumberOfSoundDefns;

	// True when the chunk was taken, false when it was declined or refused.
	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_Hierarchy_Sounds) == 20, "the HSND header");
