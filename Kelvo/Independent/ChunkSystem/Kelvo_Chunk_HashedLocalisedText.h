#pragma once
// "HTXT": a page of strings keyed by name hash. From version 1 the body starts with the page ID and the
// bytes of all the string characters, and ends with a byte count and that many bytes that are not
// read; version 0 has neither, the page ID being DEFAULT_PAGE_ID and the character bytes what the chunk
// leaves after its header and the strings' 8-byte prefixes. Each string is its name hash, its length in
// characters terminator included, and its 16-bit characters; the last is always read as 0. The whole
// page is checked before it replaces a page of the same ID.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_HashedLocalisedText : Kelvo_Chunk_Header
{
	static constexpr u32 DEFAULT_PAGE_ID = 0x25C2AF8A;

	Kelvo_BE<s32> m_iNumberOfStrings;

	bool Process(int iFileHandle);
};
static_assert(sizeof(Kelvo_Chunk_HashedLocalisedText) == 20, "the HTXT header is 20 bytes");
