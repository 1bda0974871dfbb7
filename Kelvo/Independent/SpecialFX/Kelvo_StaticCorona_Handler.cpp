/*
 * Keeps the records in one contiguous array that grows by reallocation. AllocateOnLoad grows it
 * and clears kuNotAllocated on the new records, and GetCorona and Free go by that flag to tell
 * which are in use. Growth moves the records, so a pointer from GetCorona holds only until the
 * next successful IncreaseAllocation or Free.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_StaticCorona_Handler.h"

#include <new>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Hierarchy.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona_Handler.h"

s32 Kelvo_StaticCorona_Handler::AllocateOnLoad(s32 iCount)
{
	const s32 iFirst = m_iArraySize;
	if (iCount <= 0 || !IncreaseAllocation(iCount))
		return iFirst;
	m_iNumberOfCoronas += iCount;
	for (s32 i = iFirst; i < m_iArraySize; ++i)
		m_pxCoronas[i].m_uFlags &= ~Kelvo_StaticCorona::kuNotAllocated;
	return iFirst;
}

s32 Kelvo_StaticCorona_Handler::IncreaseAllocation(s32 iCount)
{
	// Summed in 64 bits, so 0x7FFFFFFF + 1 is refused instead of wrapping to a negative size.
	const s64 iNewSize = s64(m_iArraySize) + iCount;
	if (iNewSize <= 0 || iNewSize > 0x7FFFFFFF)
		return 0;
	Kelvo_Chunk_Hierarchy_ResourceTag xTag(KELVO_RESOURCE_STATIC_CORONA);
	Kelvo_StaticCorona* pxNew = new (std::nothrow) Kelvo_StaticCorona[size_t(iNewSize)];
	if (!pxNew)
		return 0;
	for (s32 i = 0; i < m_iArraySize; ++i)
		pxNew[i] = m_pxCoronas[i];
	delete[] m_pxCoronas;
	m_pxCoronas = pxNew;
	m_iArraySize = s32(iNewSize);
	return 1;
}

Kelvo_StaticCorona* Kelvo_StaticCorona_Handler::GetCorona(s32 iIndex)
{
	// The null test covers the state after Free(false), where the size outlives the array.
	if (!m_pxCoronas || iIndex < 0 || iIndex >= m_iArraySize || m_pxCoronas[iIndex].HasFlag(Kelvo_StaticCorona::kuNotAllocated))
		return nullptr;
	return &m_pxCoronas[iIndex];
}

void Kelvo_StaticCorona_Handler::Free(bool bClearCounts)
{
	for (s32 i = 0; m_pxCoronas && i < m_iArraySize; ++i)
	{
		Kelvo_StaticCorona& rxCorona = m_pxCoronas[i];
		if (!rxCorona.HasFlag(Kelvo_StaticCorona::kuNotAllocated) && rxCorona.m_iCoronaHandle != -1)
			Kelvo_Corona_System::s_xHandler.DestroyCorona(rxCorona.m_iCoronaHandle);
	}
	delete[] m_pxCoronas;
	m_pxCoronas = nullptr;
	if (bClearCounts)
		m_iArraySize = m_iNumberOfCoronas = 0;
}
