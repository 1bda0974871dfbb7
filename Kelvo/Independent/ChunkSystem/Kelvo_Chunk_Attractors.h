#pragma once
// "ATRT": the level's attractors. The body: the link table (u32 count, then the entries); the signed
// count of compiled attractors and each record (type, radius, node 0, node 1, ID, link count, the
// index of the first link when there are links, the normal from version 5, the flag word from version
// 6; enabled before it); from version 4 the signed count of entity-relative attractors and each record
// (the compiled fields up to the links, then the parent's GUID, both nodes in the parent's frame, the
// normal from 5 and the flags from 6); then the loose-bound tree over the compiled attractors.
//
// Refused whole with a line in the load log, the attractor system keeping what it had: versions below
// 3, a chunk arriving while the system holds attractors (one per level, after the reset), a count that
// is negative or whose records do not fit the body, a record cut short, links that run past the link
// table, a bad tree or one with more leaves than compiled attractors.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_Attractors : Kelvo_Chunk_Header
{
	static constexpr s32 kiOldestVersion = 3;

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_Attractors) == Kelvo_Chunk_Header::STANDARD_SIZE);
