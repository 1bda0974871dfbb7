#pragma once
// "SHSN": the shape sounds (a 20-byte header whose fifth word is the record count), each record 12
// bytes: the shape hash, its hit sound and its destroyed sound, handed to the shape-sound store. Only
// the first such chunk counts: while the store holds any record, the chunk is refused unread. A count
// that is negative or runs past the chunk refuses it with a line in the load log.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_ShapeSound : Kelvo_Chunk_Header
{
	Kelvo_BE<s32> m_iNumRecords;

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_ShapeSound) == 20, "the SHSN header is 20 bytes");
