#pragma once
// A pool of equal elements that grows by whole blocks: an element comes from the first block of the
// chain that has a free one, a new block goes to the head of the chain when all are full, and a
// block is given back to the heap as soon as its last element returns. Classified-list nodes,
// scheduler entries, collision reports, contacts and AI knowledge records live in such pools.
//
// Elements are raw storage: the pool never runs a constructor or destructor in them. On this host
// an element's stride is rounded up as for every pool (Kelvo_PoolElement.h).
//
// Two hints spare the walks along a long chain without changing what they find: the search for a
// block with room starts at a block before which all are full, and a freed element is first looked
// for in the block that the last one came from and then in the blocks on either side of it.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_ResizingMempool_Node;

class Kelvo_ResizingMempool
{
public:
	Kelvo_ResizingMempool(u32 uNumberOfElementsPerPool, u32 uSizeOfElementInBytes);
	// Frees every block, whatever is still in use.
	~Kelvo_ResizingMempool();
	Kelvo_ResizingMempool(const Kelvo_ResizingMempool&) = delete;
	Kelvo_ResizingMempool& operator=(const Kelvo_ResizingMempool&) = delete;

	// An element, or null when a new block was needed and memory ran out.
	void* Allocate();
	// Gives an element back; an address that no block holds is ignored. A block whose last element
	// comes back is unlinked and freed at once.
	void Free(void* pElement);
	// Frees every block, whatever is still in use, and leaves the chain empty.
	void FreeAll();

	bool Contains(const void* pElement) const;
	Kelvo_ResizingMempool_Node* GetHeadOfPoolList() const { return m_pxHeadOfPoolList; }
	u32 GetNumberOfElementsPerPool() const { return m_uNumberOfElementsPerPool; }
	u32 GetSizeOfElementInBytes() const { return m_uSizeOfElementInBytes; }

private:
	void* AllocateFromNewBlock();
	void UnlinkAndFree(Kelvo_ResizingMempool_Node* pxNode);

	Kelvo_ResizingMempool_Node* m_pxHeadOfPoolList;
	u32 m_uNumberOfElementsPerPool;
	u32 m_uSizeOfElementInBytes;
	Kelvo_ResizingMempool_Node* m_pxSearchFrom = nullptr; // every block before it is full; null: all are
	Kelvo_ResizingMempool_Node* m_pxLastFreedFrom = nullptr;
	u64 m_uBlocksCreated = 0;
};
