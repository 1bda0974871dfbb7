#pragma once
// "SDPH": the level's phonons (version 0): a count, then per record a GUID and the phonon's settings, with 8 bytes
// and a string more each when bit 0 of the flags is set. A record whose GUID the phonon store refuses is read past.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_SoundEvent_Phonon : Kelvo_Chunk_Header
{
	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_SoundEvent_Phonon) == 16, "the SDPH header is 16 bytes");
