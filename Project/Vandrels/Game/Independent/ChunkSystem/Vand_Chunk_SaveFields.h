#pragma once
// What the game's save chunks share: their texts and the line that says a chunk was not taken.
//
// A text is its characters (8-bit, or 16-bit wide) up to and including the terminating 0, with no
// length before it and no padding of its own. A reader stores at most a bound of characters, the
// terminator included, and refuses a text whose terminator does not come within the bound; a writer
// writes at most the bound less one, then the terminator.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"

namespace Vand_Chunk_SaveFields
{
// True when the terminator came within uBound characters; szText holds the text then (and is empty
// otherwise).
template <class CHAR> bool ReadText(Kelvo_Chunk_Stream& rxStream, CHAR* szText, u32 uBound)
{
	for (u32 i = 0; i < uBound; ++i)
	{
		CHAR c = 0;
		rxStream >> c;
		if (rxStream.HasReadFailed())
			break;
		szText[i] = c;
		if (c == 0)
			return true;
	}
	szText[0] = 0;
	return false;
}

template <class CHAR> void WriteText(Kelvo_Chunk_Stream& rxStream, const CHAR* szText, u32 uBound)
{
	for (u32 i = 0; i + 1 < uBound && szText[i] != 0; ++i)
		rxStream << szText[i];
	rxStream << CHAR(0);
}

// "<source>: chunk NAME of version V is not read: WHY at offset P" in the load log; returns false.
inline bool Refuse(const Kelvo_Chunk_Stream& rxStream, const Kelvo_Chunk_Header& rxHeader, const char* szWhy)
{
	char acName[5];
	Kelvo_ChunkName(rxHeader.ID, acName);
	Kelvo_LogLoadFault(rxStream.GetSourceName(), rxStream.GetSourceOffset(), "chunk %s of version %d is not read: %s", acName,
					   s32(rxHeader.Version), szWhy);
	return false;
}
} // namespace Vand_Chunk_SaveFields
