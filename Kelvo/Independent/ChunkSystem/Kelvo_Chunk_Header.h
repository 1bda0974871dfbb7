#pragma once
// The 16-byte chunk header as it lies in the file: the chunk's ID, its size in bytes header included,
// the version of its layout and flags of its own. Chunk types with longer headers derive their
// header record from this one, adding their header words as big-endian fields, so that every field
// is converted by its own width; each such record states its size.
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkID.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"

struct Kelvo_Chunk_Header
{
	static constexpr u32 STANDARD_SIZE = 16;

	Kelvo_BE<u32> ID; // a KELVO_CHUNKID; 0 ends the file or the list
	Kelvo_BE<u32> Size;
	Kelvo_BE<s32> Version;
	Kelvo_BE<u32> Flags;
};
static_assert(sizeof(Kelvo_Chunk_Header) == Kelvo_Chunk_Header::STANDARD_SIZE, "the chunk header is 16 bytes");
