#pragma once
// A spatial hash of body boxes on a grid of 4-unit cells: a world coordinate c lies in cell
// round(c x 0.25) (halves away from zero), a box covers every cell from that of its minimum to that
// of its maximum on each axis, and cell (ix, iy, iz) hashes to 7 ix + 503 iy + 24847 iz (unsigned,
// wrapping) in bucket hash mod 31. Two cells with the same full hash count as one cell.
//
// Entries come from a bump pool sized for 10922 of them, which grows rather than drop one (a full
// hash losing entries made bodies miss their pairings and fall through each other), and are all
// forgotten at once by Reset. The broadphase owns two hashes: one of static bodies and one of the
// externally controlled and dynamic bodies of the current step.
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_MemoryPool.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_SpatialHash_Entry.h"

class Kelvo_Physics_SpatialHash
{
public:
	static constexpr u32 kuNumberOfBuckets = 31;
	static constexpr f32 kfCellScale = 0.25f;
	static constexpr u32 kuInitialEntries = 10922;

	// The covered cells of a box, inclusive on each axis.
	struct CellRange
	{
		s32 m_aiMin[3];
		s32 m_aiMax[3];
	};

	Kelvo_Physics_SpatialHash_Entry* m_apxFirstNodes[kuNumberOfBuckets];
	Kelvo_Physics_MemoryPool m_xEntryPool;
	// The largest box side added since the last Reset; the cell scale does not follow it.
	f32 m_fLargestObjectExtent;
	f32 m_fBestGuessSpatialHashScale;

	Kelvo_Physics_SpatialHash();

	// Empties every bucket and rewinds the entry pool.
	void Reset();
	// Frees the entry pool's memory (at exit).
	void Release() { m_xEntryPool.Release(); }

	static s32 CellIndex(f32 fCoordinate);
	static u32 CellHash(s32 ix, s32 iy, s32 iz);
	static u32 Bucket(u32 uHash) { return uHash % kuNumberOfBuckets; }
	static CellRange GetCells(const Kelvo_Bounding_Box& xBox);

	// Calls fn(full hash, bucket head) for every covered cell, x changing slowest and z fastest;
	// stops when fn answers false.
	template <class Fn> void ForEachCell(const Kelvo_Bounding_Box& xBox, Fn&& fn)
	{
		const CellRange xCells = GetCells(xBox);
		for (s32 ix = xCells.m_aiMin[0]; ix <= xCells.m_aiMax[0]; ++ix)
			for (s32 iy = xCells.m_aiMin[1]; iy <= xCells.m_aiMax[1]; ++iy)
				for (s32 iz = xCells.m_aiMin[2]; iz <= xCells.m_aiMax[2]; ++iz)
				{
					const u32 uHash = CellHash(ix, iy, iz);
					if (!fn(uHash, m_apxFirstNodes[Bucket(uHash)]))
						return;
				}
	}
	// A new entry pushed on the front of the bucket; false only when memory ran out.
	bool AddEntry(Kelvo_Physics_SpatialHash_Entry*& rpxBucketHead, Kelvo_Physics_RigidBodyInstance* pxInstance, u32 uHash);
	u32 GetNumberOfEntries() const
	{
		return static_cast<u32>(m_xEntryPool.GetBytesUsed() / sizeof(Kelvo_Physics_SpatialHash_Entry));
	}
};
