#pragma once
// "ATBL": one page of an animation table. The header gives the table's grid (primary by secondary
// states); the body the table's name hash, an inherit word (0x068721D7: a parent table's hash
// follows), the state hash that selects the page, the grid's animation hashes (48 leaves an entry as
// it is) and, from version 5 with flag 0x1, a flag byte per entry padded to four bytes. A table is made
// at its first page; a page already filled, or a child smaller than its parent, is declined. A grid that
// is negative or runs past the body, or a body cut short, is refused with a load-log line.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_AnimationTable : Kelvo_Chunk_Header
{
	static constexpr u32 kuInheritWord = 0x068721D7;
	static constexpr u32 kuKeepEntry = 48;
	static constexpr s32 kiVersionWithFlags = 5;
	static constexpr u32 kuFlagHasFlags = 0x1;

	Kelvo_BE<s32> NumberOfPrimaryStates;
	Kelvo_BE<s32> NumberOfSecondaryStates;

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_AnimationTable) == 24, "the ATBL header has two words of its own");

// "ATEX": a whole exported animation table: its name hash, page count W, grid P by S, the hashes of
// every page, and from version 1 with flag 0x1 the flag bytes of every page padded to four bytes. Pages
// beyond the second are read and dropped. A table already loaded is declined; counts that are negative,
// 0 or run past the body, or a body cut short, are refused with a load-log line.
struct Kelvo_Chunk_ExportedAnimationTable : Kelvo_Chunk_Header
{
	static constexpr s32 kiVersionWithFlags = 1;
	static constexpr u32 kuFlagHasFlags = 0x1;

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_ExportedAnimationTable) == 16, "the ATEX header is the standard header");
