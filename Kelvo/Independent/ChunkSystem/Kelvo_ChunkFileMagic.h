#pragma once
// The 8 bytes that open every chunk file and save block: "Kelvo" in any letter case, then padding,
// or "KelvoCmp" for a compressed file. The file loader and the save-block loader check them alike.
#include "Kelvo/Independent/Core/Kelvo_CharClass.h"

constexpr u32 KELVO_FILE_MAGIC_SIZE = 8;

// Whether the first uLength bytes equal those of the magic word, letter case aside.
inline bool Kelvo_MatchesFileMagic(const char* acBytes, const char* szMagic, u32 uLength)
{
	for (u32 i = 0; i < uLength; ++i)
	{
		if (Kelvo_CharClass::ToLower(acBytes[i]) != Kelvo_CharClass::ToLower(szMagic[i]))
			return false;
	}
	return true;
}
