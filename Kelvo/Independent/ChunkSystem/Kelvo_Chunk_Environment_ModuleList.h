#pragma once
// "EMOD": the environment's module list. The 20-byte header ends with the module count; the body
// (big-endian, strings padded to 4 bytes) is the environment's name and, per module, its name (not
// kept), its placement x, y, z, region, required regions and flags, and a collision size followed by
// that many bytes of collision mesh (0 or less: none). The chunk makes its environment current and
// Valid, gives it the module records and the module handler the placements and meshes.
//
// The body is checked whole before anything changes: a negative count or one the bytes cannot hold,
// a string without its terminator, collision data past the chunk or a collision mesh that fails its
// own checks refuse the chunk with a line in the load log. So do a chunk after the level's module
// links (the links were read for the modules there were) and, for a second module list, a count other
// than the one the module storage was made for; a second list of the same count replaces the first
// one's records and meshes. A module tree read before this chunk whose conversion names a module past
// the count is dropped, with a line.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_Environment_ModuleList : Kelvo_Chunk_Header
{
	// The least bytes of a module record: an empty name, the placement, three words and the size.
	static constexpr u32 kuMinModuleBytes = 4 + 12 + 12 + 4;

	Kelvo_BE<s32> NumberOfModules;

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_Environment_ModuleList) == 20, "the EMOD header is 20 bytes");
