#pragma once
// "ignr": a chunk of any version whose body is skipped unread, so that a file can carry data for other
// tools or platforms.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

class Kelvo_Chunk_Stream;

struct Vand_Chunk_Ignored : Kelvo_Chunk_Header
{
	// Skips the body (Size - 16 bytes) that follows this header.
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) const;
};
static_assert(sizeof(Vand_Chunk_Ignored) == Kelvo_Chunk_Header::STANDARD_SIZE, "ignr has the standard header");
