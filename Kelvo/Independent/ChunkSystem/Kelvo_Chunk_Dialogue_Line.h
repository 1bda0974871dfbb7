#pragma once
// "DLLN": one dialogue line (versions 0 to 2): its name, speaker, template, sample, animation, length and subtitle
// text. A name already in the store, or a text count that is negative, runs past the body or whose text does not
// end in a zero character, refuses the chunk.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_Dialogue_Line : Kelvo_Chunk_Header
{
	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_Dialogue_Line) == 16, "the DLLN header is 16 bytes");
