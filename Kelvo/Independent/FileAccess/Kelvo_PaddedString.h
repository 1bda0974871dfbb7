#pragma once
// The padded strings of chunk files: the characters, a zero byte, then padding up to the next multiple
// of 4 bytes; the null string is the four bytes 00 FF FF 00. Both the file layer and the chunk streams
// read them 4 bytes at a time through this one routine.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

// Reads 4-byte groups with fnReadGroup(u8* four bytes) -> bool into szBuffer while no zero byte has
// been met and fewer than uLimit bytes (a multiple of 4) have been read. A string that fills the limit
// keeps uLimit - 1 characters and the rest of it is read into a scratch word up to the group holding
// its zero byte, so the reader always ends up after the whole string. ruLength is the characters
// kept and ruGroups the groups read. False when a group could not be read.
template <class ReadGroup>
bool Kelvo_ReadPaddedString(char* szBuffer, u32 uLimit, ReadGroup&& fnReadGroup, u32& ruLength, u32& ruGroups)
{
	ruLength = 0;
	ruGroups = 0;
	for (u32 uPos = 0; uPos + 4 <= uLimit; uPos += 4)
	{
		if (!fnReadGroup(reinterpret_cast<u8*>(szBuffer + uPos)))
			return false;
		++ruGroups;
		for (u32 i = 0; i < 4; ++i)
		{
			if (szBuffer[uPos + i] == '\0')
			{
				ruLength = uPos + i;
				return true;
			}
		}
	}
	if (uLimit >= 4)
		szBuffer[uLimit - 1] = '\0';
	ruLength = uLimit >= 4 ? uLimit - 1 : 0;
	for (;;)
	{
		u8 aucScratch[4];
		if (!fnReadGroup(aucScratch))
			return false;
		++ruGroups;
		if (!aucScratch[0] || !aucScratch[1] || !aucScratch[2] || !aucScratch[3])
			return true;
	}
}

// Whether the first four bytes read are the null-string marker.
inline bool Kelvo_IsNullStringMarker(const char* szBuffer)
{
	return szBuffer[0] == '\0' && u8(szBuffer[1]) == 0xFF && u8(szBuffer[2]) == 0xFF && szBuffer[3] == '\0';
}
