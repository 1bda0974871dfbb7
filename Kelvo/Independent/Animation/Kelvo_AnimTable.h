#pragma once
// An animation table: a character's logical animation states mapped to animation name hashes, in up
// to two pages (weapon states), each a grid of primary by secondary states, with an optional flag byte
// per entry (mirrored, reversed). An entry of 0 is unfilled; 3507 stands for no animation.
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Kelvo_AnimTable_AnimFlags
{
	static constexpr u8 kucMirrored = 0x80;
	static constexpr u8 kucReversed = 0x40;
	u8 m_ucAllFlags = 0;
	bool IsMirrored() const { return (m_ucAllFlags & kucMirrored) != 0; }
	bool IsReversed() const { return (m_ucAllFlags & kucReversed) != 0; }
};

class Kelvo_AnimTable
{
public:
	static constexpr u32 kuMaxPages = 2;
	static constexpr u32 kuNoAnimation = 3507;
	// The most entries a page's grid may hold (a page of them takes 4 MB): a grid is counted in 32 bits,
	// and a table whose first page a later chunk fills is bounded before any page is made for it.
	static constexpr u32 kuMaxEntries = 1u << 20;
	// Whether a grid of P x S entries is one a table can hold.
	static bool GridFits(u64 uPrimaryStates, u64 uSecondaryStates)
	{
		return uPrimaryStates * uSecondaryStates <= kuMaxEntries; // each below 2^32: the product fits 64 bits
	}
	static const Kelvo_AnimTable_AnimFlags s_xDefaultAnimFlags;

	Kelvo_AnimTable(u32 uNameHash, u32 uPrimaryStates, u32 uSecondaryStates)
		: m_uNameHash(uNameHash), m_uNoOfPrimaryStates(uPrimaryStates), m_uNoOfSecondaryStates(uSecondaryStates)
	{
	}

	// Writes an entry: pages 2 and above are ignored; a page is made (all 0) at its first write, and
	// the pages in use grow to take it in; the value is stored when the state lies in the grid.
	void WriteEntry(u32 uPage, u32 uPrimary, u32 uSecondary, u32 uAnimHash);
	// The animation of an entry: 3507 outside the table or on a page without entries.
	u32 GetAnimationHash(u32 uPage, u32 uPrimary, u32 uSecondary) const;
	// The flags of an entry: the default record without flags or outside the table.
	const Kelvo_AnimTable_AnimFlags& GetAnimFlags(u32 uPage, u32 uPrimary, u32 uSecondary) const;
	bool HasPage(u32 uPage) const { return uPage < kuMaxPages && !m_appuAnimIDs[uPage].empty(); }
	// The flag bytes of a page (P x S, primary state major), made zero when absent.
	std::vector<Kelvo_AnimTable_AnimFlags>& FlagPage(u32 uPage);
	u32 GetEntryCount() const { return m_uNoOfPrimaryStates * m_uNoOfSecondaryStates; }

	u32 m_uNameHash;
	std::vector<u32> m_appuAnimIDs[kuMaxPages]; // per page P x S hashes, primary state major; empty: none
	std::vector<Kelvo_AnimTable_AnimFlags> m_ppxAnimFlags[kuMaxPages]; // per page P x S; empty: none
	u32 m_uNoOfWeaponStates = 0;
	u32 m_uNoOfPrimaryStates;
	u32 m_uNoOfSecondaryStates;

private:
	bool InGrid(u32 uPrimary, u32 uSecondary) const
	{
		return uPrimary < m_uNoOfPrimaryStates && uSecondary < m_uNoOfSecondaryStates;
	}
};
