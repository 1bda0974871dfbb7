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

int FindRowFast(u32 uChunkID)
{
	u32 uLow = 0, uHigh = Kelvo_ChunkDispatch::NUM_ROWS;
	while (uLow < uHigh)
	{
		const u32 uMid = (uLow + uHigh) / 2;
		if (s_xIndex.m_auIDs[uMid] < uChunkID)
			uLow = uMid + 1;
		else
			uHigh = uMid;
	}
	return uLow < Kelvo_ChunkDispatch::NUM_ROWS && s_xIndex.m_auIDs[uLow] == uChunkID ? s_xIndex.m_aucRows[uLow] : -1;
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
