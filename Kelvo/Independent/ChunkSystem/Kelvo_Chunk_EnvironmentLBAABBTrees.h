#pragma once
// "LBAB": the loose-bound tree over the module boxes. Version 0 only; the body is the tree's node
// count N and root box, (N + 1) / 2 double nodes and a conversion array of N + 1 words, the module
// index of each tree leaf. The module handler's tree and array are replaced.
//
// The body is checked whole first: a newer version, a node count past the bytes (counted in 64 bits,
// so that N = 0xFFFFFFFF cannot wrap), a conversion array past the chunk, or (when the module list was
// read first) a conversion entry naming no module refuse the chunk with a line in the load log and
// leave the handler's tree as it was. A chunk that comes before the module list is checked by it.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

class Kelvo_BE_Cursor;

struct Kelvo_Chunk_EnvironmentLBAABBTrees : Kelvo_Chunk_Header
{
	bool Process(int iFileHandle) const;
	// The stream form, over the chunk's body; szSource and uBodyStart name it in the log.
	bool Process(Kelvo_BE_Cursor& rxBody, const char* szSource, u32 uBodyStart) const;
};
static_assert(sizeof(Kelvo_Chunk_EnvironmentLBAABBTrees) == 16, "the LBAB header is the standard header");
