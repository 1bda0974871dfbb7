#pragma once
// "PHEN": the level's static collision world (Kelvo_Physics_Zone), one chunk per level. The header is
// the standard one (version 6; flags bit 0: a skipped block of 4-byte words precedes the material
// IDs) followed by six counts: sectors S, vertices V, faces F, polygon flags P, material IDs M and
// tree double nodes D. The body, big-endian, block after block:
//
//   S sector records of 52 bytes: face offset, vertex offset, face count, face tree node count and
//     root box (MinX, MaxX, MinY, MaxY, MinZ, MaxZ), polygon-flag offset, material offset, u16 flags
//     (0x8000 one polygon flag for all faces, 0x4000 one material), 2 bytes padding
//   V vertices of three floats; F faces of four u16 vertex numbers (0xFFFF fourth: a triangle)
//   F face-flag bytes, padded to 4; P u16 polygon flags, padded to 4
//   (flags bit 0) M skipped words; M s16 level material indices, padded to 4
//   the sectors tree's node count and root box, then D double nodes of 12 bytes: the sectors tree's
//   (N + 1) / 2 and then each sector's face tree's, in sector order
//
// A chunk with S = 0 gives an empty world and nothing further is read.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_PhysicsEnvironment : Kelvo_Chunk_Header
{
	static constexpr s32 kiVersion = 6;
	static constexpr u32 kuFlagSkippedBlock = 1u << 0;

	Kelvo_BE<u32> m_uNumberOfSectors;
	Kelvo_BE<u32> m_uNumberOfVertices;
	Kelvo_BE<u32> m_uNumberOfFaces;
	Kelvo_BE<u32> m_uNumberOfPolyFlags;
	Kelvo_BE<u32> m_uNumberOfMaterialIDs;
	Kelvo_BE<u32> m_uNumberOfDoubleNodes;

	// False (with a line in the load log) for another version or a body that fails its checks; the
	// level then has no static world.
	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_PhysicsEnvironment) == 40, "the PHEN header is 40 bytes");
