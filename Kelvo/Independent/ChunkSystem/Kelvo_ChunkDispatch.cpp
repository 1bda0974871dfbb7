#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkID.h"

namespace
{
struct SortedIndex
{
	u32 m_auIDs[Kelvo_ChunkDispatch::NUM_ROWS];
	u8 m_aucRows[Kelvo_ChunkDispatch::NUM_ROWS];
};

// The table's IDs in ascending order with their rows, for a binary search per chunk.
constexpr SortedIndex MakeSortedIndex()
{
	SortedIndex xIndex{};
	for (u32 i = 0; i < Kelvo_ChunkDispatch::NUM_ROWS; ++i)
	{
		u32 j = i;
		for (; j > 0 && xIndex.m_auIDs[j - 1] > Kelvo_ChunkDispatch::s_axRows[i].m_uChunkID; --j)
		{
			xIndex.m_auIDs[j] = xIndex.m_auIDs[j - 1];
			xIndex.m_aucRows[j] = xIndex.m_aucRows[j - 1];
		}
		xIndex.m_auIDs[j] = Kelvo_ChunkDispatch::s_axRows[i].m_uChunkID;
		xIndex.m_aucRows[j] = u8(i);
	}
	return xIndex;
}

constexpr SortedIndex s_xIndex = MakeSortedIndex();

constexpr bool HasNoDuplicates()
{
	for (u32 i = 1; i < Kelvo_ChunkDispatch::NUM_ROWS; ++i)
	{
		if (s_xIndex.m_auIDs[i] == s_xIndex.m_auIDs[i - 1])
			return false;
	}
	return true;
}
static_assert(HasNoDuplicates(), "every dispatched ID appears once");

// Filled by the readers' registrations while static objects are built; constant-initialised, so a
// registration never runs before it exists.
constinit Kelvo_ChunkReader s_apfnReaders[Kelvo_ChunkDispatch::NUM_ROWS] = {};

// The rows by ID in a table of 1,024 slots indexed by a multiplicative hash of the ID whose multiplier
// is chosen (at compile time) so that no two table IDs share a slot: one load and one compare find a
// row, with no branch on the ID, which would mispredict for every chunk of a level.
constexpr u32 HASH_BITS = 10;
constexpr u32 HASH_SLOTS = 1u << HASH_BITS;
constexpr u8 EMPTY_SLOT = 0xFF;
static_assert(Kelvo_ChunkDispatch::NUM_ROWS < EMPTY_SLOT);

constexpr u32 Slot(u32 uChunkID, u32 uMultiplier) { return (uChunkID * uMultiplier) >> (32 - HASH_BITS); }

struct HashIndex
{
	u32 m_uMultiplier;
	u8 m_aucRows[HASH_SLOTS];
};

// The first odd multiplier from the golden ratio's on that places every ID in a slot of its own.
constexpr HashIndex MakeHashIndex()
{
	for (u32 uMultiplier = 0x9E3779B1u;; uMultiplier += 2)
	{
		HashIndex xIndex{uMultiplier, {}};
		for (u8& ruc : xIndex.m_aucRows)
			ruc = EMPTY_SLOT;
		bool bPerfect = true;
		for (u32 i = 0; i < Kelvo_ChunkDispatch::NUM_ROWS && bPerfect; ++i)
		{
			u8& rucSlot = xIndex.m_aucRows[Slot(Kelvo_ChunkDispatch::s_axRows[i].m_uChunkID, uMultiplier)];
			bPerfect = rucSlot == EMPTY_SLOT;
			rucSlot = u8(i);
		}
		if (bPerfect)
			return xIndex;
	}
}

constexpr HashIndex s_xHashIndex = MakeHashIndex();

// A row of an ID; the empty slot's stand-in row (row 0 with an ID that cannot match) keeps the
// compare unconditional.
int FindRowFast(u32 uChunkID)
{
	const u8 ucRow = s_xHashIndex.m_aucRows[Slot(uChunkID, s_xHashIndex.m_uMultiplier)];
	const u32 uRow = ucRow == EMPTY_SLOT ? 0 : ucRow;
	return ucRow != EMPTY_SLOT && Kelvo_ChunkDispatch::s_axRows[uRow].m_uChunkID == uChunkID ? int(uRow) : -1;
}
} // namespace

bool Kelvo_ChunkDispatch::Register(u32 uChunkID, Kelvo_ChunkReader pfnReader)
{
	const int iRow = FindRowFast(uChunkID);
	if (iRow < 0 || s_axRows[iRow].m_eKind != KELVO_CHUNK_DISPATCH_READER)
		return false;
	s_apfnReaders[iRow] = pfnReader;
	return true;
}

const Kelvo_ChunkDispatch_Row* Kelvo_ChunkDispatch::Find(u32 uChunkID, Kelvo_ChunkReader& rpfnReader)
{
	const int iRow = FindRowFast(uChunkID);
	rpfnReader = iRow < 0 ? nullptr : s_apfnReaders[iRow];
	return iRow < 0 ? nullptr : &s_axRows[iRow];
}
