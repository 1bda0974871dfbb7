#pragma once
// "TXFL": one flag word per file-local texture of the level file (zero words change nothing). The
// words are ORed into the texture registry's flag words, each texture's index converted through the
// file's conversion list. In version 0 the bits of kuMaterialBits belong to the material of the same
// file-local index instead.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_TextureFlags : Kelvo_Chunk_Header
{
	static constexpr u32 kuMaterialBits = 0x5E87;

	Kelvo_BE<s32> NumberOfTextures;

	// False (after a line in the load log, nothing changed) when the words do not fit the body.
	bool Process(int iFileHandle);
};
static_assert(sizeof(Kelvo_Chunk_TextureFlags) == 20, "the TXFL header is the standard header and the count");
