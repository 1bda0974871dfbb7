#pragma once
// A first-fit heap over a caller-given memory range, with its bookkeeping inside the range (it never
// allocates from elsewhere, so it can serve before any other allocator exists). It backs both the
// operating system's heaps (OSAlloc.h) and the second bank's expandable heap (Host/MEM). Blocks are
// kept in address order; neighbouring free blocks merge on free. Thread-safe.
#include <mutex>

#include "Host/OS/OSTypes.h"

class Host_FreeListHeap
{
public:
	// Takes over [pStart, pEnd). Returns false when the range is too small to hold a block.
	bool Create(void* pStart, void* pEnd);
	bool IsCreated() const { return m_pucStart != nullptr; }
	// Forgets the range (its blocks are gone with it).
	void Destroy() { m_pucStart = m_pucEnd = nullptr; }

	// A block of at least uSize bytes aligned to uAlign (a power of two, at least 16), or null.
	void* Allocate(size_t uSize, size_t uAlign);
	void Free(void* p);

	size_t GetTotalFreeSize() const;
	u8* GetStart() const { return m_pucStart; }
	u8* GetEnd() const { return m_pucEnd; }

private:
	struct Block; // header before each block, in the range

	Block* First() const;
	Block* Next(const Block* pxBlock) const;
	void Split(Block* pxBlock, size_t uKeep);
	void MergeWithNext(Block* pxBlock);

	u8* m_pucStart = nullptr;
	u8* m_pucEnd = nullptr;
	mutable std::mutex m_xLock;
};
