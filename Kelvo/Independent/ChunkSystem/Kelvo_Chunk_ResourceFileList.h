#pragma once
// "RSFL": the list of a file's resources, not used on this platform: its body is skipped whole.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_ResourceFileList : Kelvo_Chunk_Header
{
	Kelvo_BE<u32> uNumEntries;

	bool Process(int iFileHandle);
};
static_assert(sizeof(Kelvo_Chunk_ResourceFileList) == 20, "the RSFL header is 20 bytes");
