#pragma once
// "SDSM": one sound sample (versions 0 to 3): its name, the sound it plays by file-name hash, pitch, volume (the
// sixth field) and looping; the other fields are read past. A name already in the store refuses the chunk.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_SoundEvent_Sample : Kelvo_Chunk_Header
{
	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_SoundEvent_Sample) == 16, "the SDSM header is 16 bytes");
