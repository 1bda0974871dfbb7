#pragma once
// "UIAU": the menu audio cues (Kelvo_GUIMenu_Audio's record) of a layout or menu audio file. Only
// chunk version 0 is read; a later version is refused with a line in the load log.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_GUIMenu_Audio : Kelvo_Chunk_Header
{
	// Answers false, as it always has: the loader goes on at the next chunk either way.
	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_GUIMenu_Audio) == 16, "the UIAU header is 16 bytes");
