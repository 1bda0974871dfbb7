#pragma once
// "DLLT": one dialogue line template (versions 0 to 2): its name, mixer channel, gain, ranges and switches. A name
// already in the store refuses the chunk.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_Dialogue_Line_Template : Kelvo_Chunk_Header
{
	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_Dialogue_Line_Template) == 16, "the DLLT header is 16 bytes");
