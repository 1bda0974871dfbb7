#pragma once
// "HANM": a plain animation: its name block (a fixed 264-byte head below version 6), a key block per
// bone and one for the movement bone, then by version and flags speed and direction, bone lengths,
// flag intervals, box, loop point, sound triggers and skipped per-bone blocks. An animation of a name
// already loaded is taken and skipped with a warning on the debugger output.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_Hierarchy_Anim : Kelvo_Chunk_Header
{
	// True when the chunk was taken, false when it was declined or refused.
	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_Hierarchy_Anim) == 16, "the HANM header");
