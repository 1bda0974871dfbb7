#pragma once
// A fixed pool of equal elements in one block, made once: taking an element pops the head of the
// free list, giving one back pushes it. A free element holds the address of the next free one in its
// first pointer-sized bytes, so nothing beyond the block is needed. The message layer's 1000
// records and the AI's behaviour and sound-controller pools are such pools.
//
// On this host an element is at least a pointer wide and its stride is rounded up to the
// allocator's alignment, so that any record type can live in it; the console packed elements at
// their given size.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Mempool
{
public:
	Kelvo_Mempool(int iSizeOfElement, int iNumberOfElements);
	~Kelvo_Mempool();
	Kelvo_Mempool(const Kelvo_Mempool&) = delete;
	Kelvo_Mempool& operator=(const Kelvo_Mempool&) = delete;

	// An element, or null when every element is in use (or the block could not be made).
	void* Allocate();
	// Gives an element back; null is ignored.
	void Free(void* pElement);

	bool Contains(const void* pElement) const;
	int GetNumAllocated() const { return m_iNumAllocated; }
	int GetNumberOfElements() const { return NumberOfElements; }
	int GetSizeOfElement() const { return SizeOfElement; }

private:
	u8* Pool;
	void* NextFreeElement;
	int SizeOfElement;
	int NumberOfElements;
	int m_iNumAllocated;
	size_t m_uStride;
};
