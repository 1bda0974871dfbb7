#pragma once
// One row of a character's collectible table: the level the row belongs to (a part of its name; an
// empty name ends the table) and the bit numbers of the level's collectibles in the character's
// profile array, -1 for an empty place.
#include <initializer_list>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Vand_CollectibleTracking
{
	static constexpr int kiNumPlaces = 16;
	static constexpr int kiNumRows = 16;

	const char* m_pszLevelName;
	s32 m_aiCollectibleID[kiNumPlaces];
};

// A row of the level name with the bit numbers in their places, the places after them empty; an
// empty name and no bits make an unused row.
constexpr Vand_CollectibleTracking Vand_CollectibleRow(const char* szLevelName = "", std::initializer_list<s32> xBits = {})
{
	Vand_CollectibleTracking xRow{szLevelName, {}};
	int iPlace = 0;
	for (s32 iBit : xBits)
		if (iPlace < Vand_CollectibleTracking::kiNumPlaces)
			xRow.m_aiCollectibleID[iPlace++] = iBit;
	for (; iPlace < Vand_CollectibleTracking::kiNumPlaces; ++iPlace)
		xRow.m_aiCollectibleID[iPlace] = -1;
	return xRow;
}
