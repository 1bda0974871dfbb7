#pragma once
// "PHON": an obsolete emitter chunk (a 20-byte header). Its reader reads nothing and refuses it, so the
// loader reads past it.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_Phonons : Kelvo_Chunk_Header
{
	Kelvo_BE<u32> m_uNumRecords;

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_Phonons) == 20, "the PHON header is 20 bytes");
