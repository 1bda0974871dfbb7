#pragma once
// "MRVB": the reverb type of each of the level's modules. The 24-byte header ends with the file's module
// count n and the default type; the body holds n reverb types (big-endian words, -1 for the default),
// stored for the level's modules through the module index conversion, which gives none when the file's
// count is not the level's. With n = 0 only the default type is set. The version is not examined.
//
// A count that is negative, or whose types the chunk's bytes cannot hold, refuses the chunk with a line
// in the load log, before anything changes.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_ModuleReverb : Kelvo_Chunk_Header
{
	Kelvo_BE<s32> m_iNumberOfModules;
	Kelvo_BE<s32> m_iDefaultReverb;

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_ModuleReverb) == 24, "the MRVB header is 24 bytes");
