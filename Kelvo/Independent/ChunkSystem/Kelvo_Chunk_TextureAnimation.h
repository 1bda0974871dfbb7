#pragma once
// "TXAN": one texture animation: its name (a padded string), its sequences (duration, flags, frames)
// and their frames (offset, parametric time, and from version 1 the material flags added and removed,
// which version 1 reads and then clears). The whole body is read before anything is made: sequence or
// frame counts that are negative or run past the body, or a body cut short, refuse the chunk with a
// load-log line; a name already loaded declines it.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_TextureAnimation : Kelvo_Chunk_Header
{
	static constexpr s32 kiVersionWithFlags = 1;
	static constexpr s32 kiVersionKeepingFlags = 2;

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_TextureAnimation) == 16, "the TXAN header is the standard header");
