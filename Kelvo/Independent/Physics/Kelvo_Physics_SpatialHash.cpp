#include "Kelvo/Independent/Physics/Kelvo_Physics_SpatialHash.h"

namespace
{
// Cell indices are kept well inside 32 bits, so that a body flung to an absurd position still
// converts without overflow (it then shares the outermost cells with anything else that far out).
const f32 kfLargestCellIndex = 1073741824.0f;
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
	m_fLargestObjectExtent = 0.0f;
	m_fBestGuessSpatialHashScale = kfCellScale;
}

s32 Kelvo_Physics_SpatialHash::CellIndex(f32 fCoordinate)
{
	f32 v = fCoordinate * kfCellScale;
	if (!(v < kfLargestCellIndex))
		v = kfLargestCellIndex;
	if (!(v > -kfLargestCellIndex))
		v = -kfLargestCellIndex;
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

bool Kelvo_Physics_SpatialHash::AddEntry(Kelvo_Physics_SpatialHash_Entry*& rpxBucketHead,
										 Kelvo_Physics_RigidBodyInstance* pxInstance, u32 uHash)
{
	Kelvo_Physics_SpatialHash_Entry* pxEntry = m_xEntryPool.New<Kelvo_Physics_SpatialHash_Entry>();
	if (!pxEntry)
		return false;
	pxEntry->m_pxInstance = pxInstance;
	pxEntry->m_uHash = uHash;
	pxEntry->m_pxNextEntry = rpxBucketHead;
	rpxBucketHead = pxEntry;
	return true;
}
