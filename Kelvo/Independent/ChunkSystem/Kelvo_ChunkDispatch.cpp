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

static_assert(Kelvo_ChunkDispatch::NUM_ROWS < Kelvo_ChunkDispatch::EMPTY_SLOT);

// The first odd multiplier from the golden ratio's on that places every ID in a slot of its own.
constexpr Kelvo_ChunkDispatch::HashIndex MakeHashIndex()
{
	typedef Kelvo_ChunkDispatch D;
	for (u32 uMultiplier = 0x9E3779B1u;; uMultiplier += 2)
	{
		D::HashIndex xIndex{uMultiplier, {}};
		for (u8& ruc : xIndex.m_aucRows)
			ruc = D::EMPTY_SLOT;
		bool bPerfect = true;
		for (u32 i = 0; i < D::NUM_ROWS && bPerfect; ++i)
		{
			u8& rucSlot = xIndex.m_aucRows[D::Slot(D::s_axRows[i].m_uChunkID, uMultiplier)];
			bPerfect = rucSlot == D::EMPTY_SLOT;
			rucSlot = u8(i);
		}
		if (bPerfect)
			return xIndex;
	}
}
} // namespace

constinit const Kelvo_ChunkDispatch::HashIndex Kelvo_ChunkDispatch::s_xHashIndex = MakeHashIndex();
// Constant-initialised, so a registration never runs before it exists.
constinit Kelvo_ChunkReader Kelvo_ChunkDispatch::s_apfnReaders[Kelvo_ChunkDispatch::NUM_ROWS] = {};

bool Kelvo_ChunkDispatch::Register(u32 uChunkID, Kelvo_ChunkReader pfnReader)
{
	const int iRow = FindRowFast(uChunkID);
	if (iRow < 0 || s_axRows[iRow].m_eKind != KELVO_CHUNK_DISPATCH_READER)
		return false;
	s_apfnReaders[iRow] = pfnReader;
	return true;
}
