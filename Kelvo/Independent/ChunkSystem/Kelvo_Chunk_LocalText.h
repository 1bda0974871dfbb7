#pragma once
// "LTXT": the table of localised strings of one language (versions 3 and 4). Version 4 names its
// language in the body; version 3 is the current language's. Each string is its length in characters,
// terminator included, then that many 16-bit characters, of which the last always reads as 0. A table
// of another language or version is not taken. The whole table is checked before the text store's
// table is replaced.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_LocalText : Kelvo_Chunk_Header
{
	Kelvo_BE<s32> NumEntries;

	bool Process(int iFileHandle);
};
static_assert(sizeof(Kelvo_Chunk_LocalText) == 20, "the LTXT header is 20 bytes");
