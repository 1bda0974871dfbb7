/*
 * Files bodies under the grid cells their boxes cover and finds a cell's newest entry through an
 * open-addressed table. AddEntry takes an entry from the pool, finds the cell's slot with Probe
 * and links the entry into both its bucket chain and its cell chain; FirstInCell starts a walk of
 * the latter. Reset clears the bucket heads, rewinds the pool and raises the stamp, which frees
 * the used slots without touching them.
 */
#include "Kelvo/Independent/Physics/Kelvo_Physics_SpatialHash.h"

#include <new>

namespace
{
// Cell indices are kept well inside 32 bits, so that a body flung to an absurd position still
// converts without overflow (it then shares the outermost cells with anything else that far out).
const f32 kfLargestCellIndex = 1073741824.0f;
const u32 kuFirstCellCapacity = 1024;
} // namespace

Kelvo_Physics_SpatialHash::Kelvo_Physics_SpatialHash()
	: m_xEntryPool(kuInitialEntries * sizeof(Kelvo_Physics_SpatialHash_Entry))
{
	Reset();
}

void Kelvo_Physics_SpatialHash::Reset()
{
	for (Kelvo_Physics_SpatialHash_Entry*& rpxHead : m_apxFirstNodes)
		rpxHead = nullptr;
	m_xEntryPool.Reset();
	m_uCellCount = 0;
	// Stamp 0 is kept for slots never used, which GrowCells creates zeroed, so the current stamp
	// must not be 0.
	if (++m_uStamp == 0)
	{
		// The stamp wrapped: slots of long ago would read as in use.
		for (u32 u = 0; u < m_uCellCapacity; ++u)
			m_pxCells[u].m_uStamp = 0;
		m_uStamp = 1;
	}
	m_fLargestObjectExtent = 0.0f;
	m_fBestGuessSpatialHashScale = kfCellScale;
}

s32 Kelvo_Physics_SpatialHash::CellIndex(f32 fCoordinate)
{
	f32 v = fCoordinate * kfCellScale;
	// The negated test also catches NaN, which ends up at the upper limit.
	if (!(v < kfLargestCellIndex))
		v = kfLargestCellIndex;
	if (!(v > -kfLargestCellIndex))
		v = -kfLargestCellIndex;
	// Coordinate 2 scales to 0.5 and gives cell 1, -2 gives cell -1, and 1.9 gives cell 0.
	return v > 0.0f ? static_cast<s32>(v + 0.5f) : static_cast<s32>(v - 0.5f);
}

u32 Kelvo_Physics_SpatialHash::CellHash(s32 ix, s32 iy, s32 iz)
{
	return 7u * static_cast<u32>(ix) + 503u * static_cast<u32>(iy) + 24847u * static_cast<u32>(iz);
}

Kelvo_Physics_SpatialHash::CellRange Kelvo_Physics_SpatialHash::GetCells(const Kelvo_Bounding_Box& xBox)
{
	return CellRange{{CellIndex(xBox.MinX), CellIndex(xBox.MinY), CellIndex(xBox.MinZ)},
					 {CellIndex(xBox.MaxX), CellIndex(xBox.MaxY), CellIndex(xBox.MaxZ)}};
}

void Kelvo_Physics_SpatialHash::Release()
{
	m_xEntryPool.Release();
	delete[] m_pxCells;
	m_pxCells = nullptr;
	m_uCellCapacity = m_uCellCount = 0;
}

u32 Kelvo_Physics_SpatialHash::Probe(u32 uHash) const
{
	const u32 uMask = m_uCellCapacity - 1;
	u32 u = (uHash * 0x9E3779B1u) >> 7 & uMask;
	// The loop ends because the table is at most half full, so a free slot exists; the capacity
	// must not be 0.
	while (m_pxCells[u].m_uStamp == m_uStamp && m_pxCells[u].m_uHash != uHash)
		u = (u + 1) & uMask;
	return u;
}

Kelvo_Physics_SpatialHash_Entry* Kelvo_Physics_SpatialHash::FirstInCell(u32 uHash) const
{
	if (m_uCellCount == 0)
		return nullptr;
	const CellSlot& rxSlot = m_pxCells[Probe(uHash)];
	return rxSlot.m_uStamp == m_uStamp ? rxSlot.m_pxNewest : nullptr;
}

bool Kelvo_Physics_SpatialHash::GrowCells()
{
	const u32 uCapacity = m_uCellCapacity ? 2 * m_uCellCapacity : kuFirstCellCapacity;
	CellSlot* pxCells = new (std::nothrow) CellSlot[uCapacity]();
	if (!pxCells)
		return false;
	CellSlot* pxOld = m_pxCells;
	const u32 uOldCapacity = m_uCellCapacity;
	// Probe reads these members, so they must name the new table before the old cells are put
	// back. Slots with an old stamp are dropped.
	m_pxCells = pxCells;
	m_uCellCapacity = uCapacity;
	for (u32 u = 0; u < uOldCapacity; ++u)
		if (pxOld[u].m_uStamp == m_uStamp)
			m_pxCells[Probe(pxOld[u].m_uHash)] = pxOld[u];
	delete[] pxOld;
	return true;
}

bool Kelvo_Physics_SpatialHash::AddEntry(Kelvo_Physics_RigidBodyInstance* pxInstance, u32 uHash)
{
	// Growth comes before Probe, since it moves the slots. With 1024 slots the 512th cell still
	// fits, and the next call doubles the table.
	if (2 * (m_uCellCount + 1) > m_uCellCapacity && !GrowCells())
		return false;
	Kelvo_Physics_SpatialHash_Entry* pxEntry = m_xEntryPool.New<Kelvo_Physics_SpatialHash_Entry>();
	if (!pxEntry)
		return false;
	CellSlot& rxCell = m_pxCells[Probe(uHash)];
	if (rxCell.m_uStamp != m_uStamp)
	{
		rxCell = CellSlot{uHash, m_uStamp, nullptr};
		++m_uCellCount;
	}
	Kelvo_Physics_SpatialHash_Entry*& rpxBucketHead = m_apxFirstNodes[Bucket(uHash)];
	pxEntry->m_pxInstance = pxInstance;
	pxEntry->m_uHash = uHash;
	pxEntry->m_pxNextEntry = rpxBucketHead;
	pxEntry->m_pxNextInCell = rxCell.m_pxNewest;
	rpxBucketHead = pxEntry;
	rxCell.m_pxNewest = pxEntry;
	return true;
}
