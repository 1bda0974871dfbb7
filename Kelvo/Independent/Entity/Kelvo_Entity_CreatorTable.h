#pragma once
// A table of entity creators keyed by a 16-bit key: an entity classification (engine classes 0 to
// 127, game classes 0x8000 to 0x803F) or a message ID. A row is filled where its class is defined,
// as chunk readers are registered:
//
//     KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, 1, CreateTimeTrigger);
//
// A row whose class is not built yet is empty and creates nothing. The table is plain static data,
// empty before any static initialiser runs, so that registrations may run in any order. Tests put a
// creator of their own in a row for their length and put the old one back.
#include <cassert>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

template <class Creator> class Kelvo_Entity_CreatorTable
{
public:
	static constexpr u32 LOW_KEYS = 128;
	static constexpr u32 GAME_FIRST_KEY = 0x8000;
	static constexpr u32 GAME_KEYS = 64;

	static bool HasRow(u32 uKey) { return Row(uKey) >= 0; }
	// The creator of the key; null for an empty row or a key outside the table.
	Creator Get(u32 uKey) const
	{
		const int iRow = Row(uKey);
		return iRow < 0 ? nullptr : m_apfnCreators[iRow];
	}
	// Fills a row and returns what it held before.
	Creator Set(u32 uKey, Creator pfnCreator)
	{
		const int iRow = Row(uKey);
		assert(iRow >= 0 && "no row for this key");
		if (iRow < 0)
			return nullptr;
		Creator pfnPrevious = m_apfnCreators[iRow];
		m_apfnCreators[iRow] = pfnCreator;
		return pfnPrevious;
	}

private:
	static int Row(u32 uKey)
	{
		if (uKey < LOW_KEYS)
			return int(uKey);
		if (uKey >= GAME_FIRST_KEY && uKey < GAME_FIRST_KEY + GAME_KEYS)
			return int(LOW_KEYS + uKey - GAME_FIRST_KEY);
		return -1;
	}

	Creator m_apfnCreators[LOW_KEYS + GAME_KEYS];
};

#define KELVO_REGISTER_ENTITY_CREATOR(xTable, uKey, pfnCreator)                                                        \
	[[maybe_unused]] static const bool s_bEntityCreator##pfnCreator##Registered =                                      \
		((xTable).Set((uKey), (pfnCreator)), true)
