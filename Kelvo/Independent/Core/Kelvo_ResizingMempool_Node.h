#pragma once
// One block of a resizing pool: the element memory, the head of its free list (threaded through the
// free elements' first bytes), the number of its elements in use, the next block of the chain, and
// for the pool's searches the block before it and the block's creation number (the chain runs from
// the newest block to the oldest).
// Deleting a block frees its element memory and every block chained after it; a pool that frees a
// single block unlinks it (clearing its next link) first.
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "Kelvo/Independent/Core/Kelvo_PoolElement.h"
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_ResizingMempool_Node
{
public:
	// Null when the record or its element memory cannot be had.
	static Kelvo_ResizingMempool_Node* Create(u32 uNumberOfElements, size_t uStride);
	~Kelvo_ResizingMempool_Node();
	Kelvo_ResizingMempool_Node(const Kelvo_ResizingMempool_Node&) = delete;
	Kelvo_ResizingMempool_Node& operator=(const Kelvo_ResizingMempool_Node&) = delete;

	// An element of this block, or null when all are in use.
	void* Allocate()
	{
		u8* pucElement = m_pucNextFreeElement;
		if (!pucElement)
			return nullptr;
		m_pucNextFreeElement = static_cast<u8*>(Kelvo_PoolElement::GetLink(pucElement));
		++m_uNumberOfAllocatedBlocks;
		return pucElement;
	}
	// Gives back an element that this block holds.
	void Free(void* pElement)
	{
		assert(Holds(pElement) && m_uNumberOfAllocatedBlocks > 0);
		Kelvo_PoolElement::SetLink(pElement, m_pucNextFreeElement);
		m_pucNextFreeElement = static_cast<u8*>(pElement);
		--m_uNumberOfAllocatedBlocks;
	}
	bool Holds(const void* pElement) const
	{
		return Kelvo_PoolElement::BlockHolds(m_pucMemoryPool, m_uNumberOfElements, m_uStride, pElement);
	}
	// Whether the address lies within this block's elements (at an element's start or not). Blocks
	// never overlap, so at most one block spans an address, and only that one can hold it.
	bool Spans(const void* pAddress) const
	{
		return reinterpret_cast<uintptr_t>(pAddress) - reinterpret_cast<uintptr_t>(m_pucMemoryPool) <
			   static_cast<size_t>(m_uNumberOfElements) * m_uStride;
	}
	bool IsFull() const { return m_pucNextFreeElement == nullptr; }

	u8* m_pucMemoryPool;
	u8* m_pucNextFreeElement;
	u32 m_uNumberOfAllocatedBlocks;
	Kelvo_ResizingMempool_Node* m_pxNextNode;
	Kelvo_ResizingMempool_Node* m_pxPreviousNode = nullptr;
	u64 m_uSerial = 0;

private:
	Kelvo_ResizingMempool_Node(u8* pucMemory, u32 uNumberOfElements, size_t uStride);

	u32 m_uNumberOfElements;
	size_t m_uStride;
};
