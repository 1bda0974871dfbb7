#pragma once
// "MMUS" (versions 0 to 5): the level's interactive music tracks. After the 16-byte header the track
// count, then each track: name, name hash, duration, the ambient tempo and loop beats, the tension and
// action pairs (version 4 on; else the ambient pair), volume (1 on; else 1.0), flags (3 on; else 0),
// intro loop state (5 on; else ambient), the 13 state definitions (2 on; before, 11 of them for states
// 0, 1 and 4 to 12, the tension and action outros copying the ambient outro), then the file count and
// the files (name, then volume from version 1 on).
//
// Only one such chunk is read per level. A count whose records cannot fit the chunk, a negative one, a
// state whose files lie outside its track's list, or an intro loop state that is not a loop refuses
// the chunk with a line in the load log, and nothing of it is kept.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_MetaMusic : Kelvo_Chunk_Header
{
	Kelvo_BE<s32> m_iNumberOfMusicTracks;

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_MetaMusic) == 20, "the MMUS header is 20 bytes");
