/*
 * Carves one block into equal strides and threads them into a free list through their own memory.
 * Allocate and Free both work at the head of that list, so the element given back last is handed
 * out first, and the block never grows.
 */
#include "Kelvo/Independent/Core/Kelvo_Mempool.h"

#include "Kelvo/Independent/Core/Kelvo_PoolElement.h"
#include <cassert>
#include <new>

Kelvo_Mempool::Kelvo_Mempool(int iSizeOfElement, int iNumberOfElements)
	: Pool(nullptr), NextFreeElement(nullptr), SizeOfElement(iSizeOfElement),
	  NumberOfElements(iNumberOfElements), m_iNumAllocated(0),
	  m_uStride(Kelvo_PoolElement::Stride(iSizeOfElement > 0 ? static_cast<size_t>(iSizeOfElement) : 0))
{
	assert(iSizeOfElement > 0 && iNumberOfElements >= 0);
	if (iNumberOfElements <= 0)
	{
		NumberOfElements = 0;
		return;
	}
	const size_t uCount = static_cast<size_t>(iNumberOfElements);
	// Zeroed, so that what a tenant finds of its block's earlier contents is the same in every run.
	Pool = new (std::nothrow) u8[uCount * m_uStride]();
	// A failed allocation leaves a pool of zero elements with an empty free list, so Allocate
	// returns null.
	if (!Pool)
	{
		NumberOfElements = 0;
		return;
	}
	NextFreeElement = Kelvo_PoolElement::ThreadFreeList(Pool, uCount, m_uStride);
}

Kelvo_Mempool::~Kelvo_Mempool()
{
	delete[] Pool;
}

void* Kelvo_Mempool::Allocate()
{
	void* pElement = NextFreeElement;
	if (!pElement)
		return nullptr;
	// The link is read before the element is handed out, because the caller's data will overwrite
	// it.
	NextFreeElement = Kelvo_PoolElement::GetLink(pElement);
	++m_iNumAllocated;
	return pElement;
}

void Kelvo_Mempool::Free(void* pElement)
{
	if (!pElement)
		return;
	assert(Contains(pElement) && m_iNumAllocated > 0);
	Kelvo_PoolElement::SetLink(pElement, NextFreeElement);
	NextFreeElement = pElement;
	--m_iNumAllocated;
}

bool Kelvo_Mempool::Contains(const void* pElement) const
{
	return Kelvo_PoolElement::BlockHolds(Pool, static_cast<size_t>(NumberOfElements), m_uStride, pElement);
}
