#pragma once
// "MLIN": the module links. The 20-byte header ends with the file's module count; a version-1 body
// holds, per module, a link count n and n module indexes (big-endian words). The chunk runs the
// module handler's PreLoad, then, when the file's count is the level's, gives each module with links
// its list (indexes converted; a negative one dropped). Any other version reads no links but still
// counts as loaded.
//
// A version-1 body is checked whole first: a negative module count, or link counts that the bytes
// cannot hold, refuse the chunk with a line in the load log before PreLoad runs.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_ModuleLinking : Kelvo_Chunk_Header
{
	static constexpr s32 kiVersionWithLinks = 1;

	Kelvo_BE<s32> NumberOfModules;

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_ModuleLinking) == 20, "the MLIN header is 20 bytes");
