#pragma once
// "UIAN": named animator sequences for the sequence store: a count, then for each entry its name and
// a sequence record. The first sequence loaded under a name wins: an entry whose name the store holds
// already is read past. Only chunk version 0 is read. A count whose entries cannot fit the chunk, or an
// entry that is refused, ends the chunk with a line in the load log; the entries before it stay.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

class Kelvo_Chunk_Stream;

struct Kelvo_Chunk_GUIMenu_AnimatorSequences : Kelvo_Chunk_Header
{
	static constexpr u32 NAME_BYTES = 256;

	bool Process(int iFileHandle) const;
	// The same read from a stream at the chunk's body.
	bool Process(Kelvo_Chunk_Stream& rxStream) const;
};
static_assert(sizeof(Kelvo_Chunk_GUIMenu_AnimatorSequences) == 16, "the UIAN header is 16 bytes");
