#pragma once
// "SBSN": the level's ambience. After the 16-byte header the zone count n and the flags (read from
// version 3 on), then: the default count (version 5 on, which must be 1), the default ambience (its
// volume, file name and, from version 4, mixer hash), the n zones (a skipped word in version 0; the
// volume, the inner and outer boxes, the orientation from version 2, the mixer hash from version 4,
// a skipped word from version 5, the file name) and, with zones, the box tree over them.
//
// Refused with a line in the load log, keeping nothing of it: a chunk arriving when zones are loaded,
// a default count other than 1, a negative zone count or zones that run past the chunk, a bad tree.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_StreamingBackgroundSound : Kelvo_Chunk_Header
{
	Kelvo_BE<s32> m_iNumberOfSounds;
	Kelvo_BE<u32> m_uSBSFlags;

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_StreamingBackgroundSound) == 24, "the SBSN header is 24 bytes");
