#pragma once
// "PTXT": a page of localised text, not used on this platform: never taken, the loader skips it.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_LocalText_Page : Kelvo_Chunk_Header
{
	Kelvo_BE<u32> m_auMoreHeaderWords[2];

	bool Process(int) { return false; }
};
static_assert(sizeof(Kelvo_Chunk_LocalText_Page) == 24, "the PTXT header is 24 bytes");
