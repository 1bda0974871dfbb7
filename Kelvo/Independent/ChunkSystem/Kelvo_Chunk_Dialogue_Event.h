#pragma once
// "DLEV": one dialogue event (versions 0 to 4): its name, playback type, probability and priority, its designer
// messages and its items by name hash (unknown ones dropped). A name already in the store, or a message or item
// count whose records run past the body, refuses the chunk, and nothing is made.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_Dialogue_Event : Kelvo_Chunk_Header
{
	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_Dialogue_Event) == 16, "the DLEV header is 16 bytes");
