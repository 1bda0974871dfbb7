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
//
// Beside the buckets, an index from a cell's full hash to the cell's newest entry, and each entry's
// link to the next older entry of its cell: a walk of one cell visits exactly the entries, in the
// same order, that a walk of its bucket skipping the other hashes visits, without stepping over the
// other cells' entries of a crowded bucket.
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
	~Kelvo_Physics_SpatialHash() { delete[] m_pxCells; }
	Kelvo_Physics_SpatialHash(const Kelvo_Physics_SpatialHash&) = delete;
	Kelvo_Physics_SpatialHash& operator=(const Kelvo_Physics_SpatialHash&) = delete;

	// Empties every bucket and rewinds the entry pool.
	void Reset();
	// Frees the entry pool's and the cell index's memory (at exit).
	void Release();

	static s32 CellIndex(f32 fCoordinate);
	static u32 CellHash(s32 ix, s32 iy, s32 iz);
	static u32 Bucket(u32 uHash) { return uHash % kuNumberOfBuckets; }
	static CellRange GetCells(const Kelvo_Bounding_Box& xBox);

	// Calls fn(full hash, the cell's newest entry or null) for every covered cell, x changing slowest
	// and z fastest; the cell's entries follow m_pxNextInCell. Stops when fn answers false.
	template <class Fn> void ForEachCell(const Kelvo_Bounding_Box& xBox, Fn&& fn)
	{
		const CellRange xCells = GetCells(xBox);
		for (s32 ix = xCells.m_aiMin[0]; ix <= xCells.m_aiMax[0]; ++ix)
			for (s32 iy = xCells.m_aiMin[1]; iy <= xCells.m_aiMax[1]; ++iy)
				for (s32 iz = xCells.m_aiMin[2]; iz <= xCells.m_aiMax[2]; ++iz)
				{
					const u32 uHash = CellHash(ix, iy, iz);
					if (!fn(uHash, FirstInCell(uHash)))
						return;
				}
	}
	// The cell's newest entry, or null.
	Kelvo_Physics_SpatialHash_Entry* FirstInCell(u32 uHash) const;
	// A new entry pushed on the front of its bucket and of its cell; false only when memory ran out
	// (nothing is then added).
	bool AddEntry(Kelvo_Physics_RigidBodyInstance* pxInstance, u32 uHash);
	u32 GetNumberOfEntries() const
	{
		return static_cast<u32>(m_xEntryPool.GetBytesUsed() / sizeof(Kelvo_Physics_SpatialHash_Entry));
	}

private:
	// A slot of the cell index (open addressing, linear probing, at most half full): in use when its
	// stamp is the hash's current one, so that Reset forgets every cell by moving the stamp on.
	struct CellSlot
	{
		u32 m_uHash;
		u32 m_uStamp;
		Kelvo_Physics_SpatialHash_Entry* m_pxNewest;
	};
	// The slot holding the cell, or the free slot where it would go.
	u32 Probe(u32 uHash) const;
	bool GrowCells();

	CellSlot* m_pxCells = nullptr;
	u32 m_uCellCapacity = 0; // a power of two, or 0
	u32 m_uCellCount = 0;
	u32 m_uStamp = 1;
};
