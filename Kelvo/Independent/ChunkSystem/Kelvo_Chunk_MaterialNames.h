#pragma once
// "MTNM": a level file's material names, for the editing tools. The game reads none of it: its reader
// takes the header and reports the chunk unprocessed, and the loader skips its body.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_MaterialNames : Kelvo_Chunk_Header
{
	Kelvo_BE<u32> m_uHeaderWord; // the header's further word, not read

	// Reads nothing and answers false.
	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_MaterialNames) == 20, "the MTNM header is the standard header and one word");
