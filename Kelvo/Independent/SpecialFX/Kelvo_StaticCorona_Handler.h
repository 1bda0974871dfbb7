#pragma once
// The level's static coronas: one array, grown by every CRNA chunk of the level, freed at the reset.
#include "Kelvo/Independent/SpecialFX/Kelvo_StaticCorona.h"

class Kelvo_StaticCorona_Handler
{
public:
	// Grows the array by iCount records handed out at once; the index of the first of them. When the
	// array cannot grow nothing is counted or handed out, and the index returned is past the array.
	s32 AllocateOnLoad(s32 iCount);
	// An array of iCount more records, the old ones copied and the new at their defaults: 1; 0 (and
	// nothing changed) when it cannot be allocated or would be empty.
	s32 IncreaseAllocation(s32 iCount);
	// The record, or null without an array, outside it or not handed out.
	Kelvo_StaticCorona* GetCorona(s32 iIndex);
	// Destroys the dynamic coronas of the records handed out and frees the array; bClearCounts also
	// zeroes the two counts.
	void Free(bool bClearCounts);

	s32 m_iArraySize = 0;
	s32 m_iNumberOfCoronas = 0;
	Kelvo_StaticCorona* m_pxCoronas = nullptr;
};
