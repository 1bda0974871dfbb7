#pragma once
// "UIMP": one menu page with its whole tree: an object header (version, type code 1), then the page
// record. The page is listed by the menu system as its record ends. Only chunk version 0 is read; a
// chunk whose object is not a page is skipped. A record that stops short (an object not made, a
// part not read) keeps what was built, with a line in the load log.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_GUIMenu : Kelvo_Chunk_Header
{
	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_GUIMenu) == 16, "the UIMP header is 16 bytes");
