#pragma once
// "SDMA": a second name (alias hash) for the event of an event hash (version 0). An unknown event drops the mapping.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_SoundEvent_Mapping : Kelvo_Chunk_Header
{
	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_SoundEvent_Mapping) == 16, "the SDMA header is 16 bytes");
