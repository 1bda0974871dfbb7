#include "Host/OS/Host_FreeListHeap.h"

#include <cstdint>

// Every block starts with a 32-byte header (size of the whole block including the header, the size
// of the block before it, and whether it is in use), so that user pointers at header + 32 keep the
// 32-byte alignment of the range's start. A request with a larger alignment splits a free block so
// that its user pointer lands on the alignment.
struct Host_FreeListHeap::Block
{
	size_t m_uSize;
	size_t m_uPrevSize; // 0 for the first block
	size_t m_uUsed;
	size_t m_uPad;
};


namespace
{
constexpr size_t kHeader = 32; // sizeof(Block)
constexpr size_t kMinBlock = 64;

size_t AlignUp(size_t u, size_t uAlign) { return (u + uAlign - 1) & ~(uAlign - 1); }
} // namespace

bool Host_FreeListHeap::Create(void* pStart, void* pEnd)
{
	static_assert(sizeof(Block) == kHeader);
	const uintptr_t uStart = AlignUp(reinterpret_cast<uintptr_t>(pStart), 32);
	const uintptr_t uEnd = reinterpret_cast<uintptr_t>(pEnd) & ~uintptr_t(31);
	if (uEnd <= uStart || uEnd - uStart < kMinBlock)
		return false;
	std::lock_guard<std::mutex> xGuard(m_xLock);
	m_pucStart = reinterpret_cast<u8*>(uStart);
	m_pucEnd = reinterpret_cast<u8*>(uEnd);
	Block* pxFirst = First();
	pxFirst->m_uSize = uEnd - uStart;
	pxFirst->m_uPrevSize = 0;
	pxFirst->m_uUsed = 0;
	return true;
}

Host_FreeListHeap::Block* Host_FreeListHeap::First() const { return reinterpret_cast<Block*>(m_pucStart); }

Host_FreeListHeap::Block* Host_FreeListHeap::Next(const Block* pxBlock) const
{
	u8* pucNext = reinterpret_cast<u8*>(const_cast<Block*>(pxBlock)) + pxBlock->m_uSize;
	return pucNext < m_pucEnd ? reinterpret_cast<Block*>(pucNext) : nullptr;
}

// Cuts the block after uKeep bytes when the rest can stand as a block of its own.
void Host_FreeListHeap::Split(Block* pxBlock, size_t uKeep)
{
	if (pxBlock->m_uSize < uKeep + kMinBlock)
		return;
	Block* pxRest = reinterpret_cast<Block*>(reinterpret_cast<u8*>(pxBlock) + uKeep);
	pxRest->m_uSize = pxBlock->m_uSize - uKeep;
	pxRest->m_uPrevSize = uKeep;
	pxRest->m_uUsed = 0;
	pxBlock->m_uSize = uKeep;
	if (Block* pxAfter = Next(pxRest))
		pxAfter->m_uPrevSize = pxRest->m_uSize;
}

void Host_FreeListHeap::MergeWithNext(Block* pxBlock)
{
	Block* pxNext = Next(pxBlock);
	if (!pxNext || pxNext->m_uUsed)
		return;
	pxBlock->m_uSize += pxNext->m_uSize;
	if (Block* pxAfter = Next(pxBlock))
		pxAfter->m_uPrevSize = pxBlock->m_uSize;
}

void* Host_FreeListHeap::Allocate(size_t uSize, size_t uAlign)
{
	if (uAlign < 32)
		uAlign = 32;
	if (uSize > static_cast<size_t>(m_pucEnd - m_pucStart))
		return nullptr;
	const size_t uNeed = AlignUp(uSize, 32) + kHeader;
	std::lock_guard<std::mutex> xGuard(m_xLock);
	for (Block* pxBlock = m_pucStart ? First() : nullptr; pxBlock; pxBlock = Next(pxBlock))
	{
		if (pxBlock->m_uUsed)
			continue;
		const uintptr_t uUser = reinterpret_cast<uintptr_t>(pxBlock) + kHeader;
		size_t uLead = AlignUp(uUser, uAlign) - uUser;
		// A lead-in gap must itself be able to stand as a free block.
		while (uLead != 0 && uLead < kMinBlock)
			uLead += uAlign;
		if (pxBlock->m_uSize < uLead + uNeed)
			continue;
		if (uLead != 0)
		{
			Split(pxBlock, uLead);
			pxBlock = Next(pxBlock);
		}
		Split(pxBlock, uNeed);
		pxBlock->m_uUsed = 1;
		return reinterpret_cast<u8*>(pxBlock) + kHeader;
	}
	return nullptr;
}

void Host_FreeListHeap::Free(void* p)
{
	if (!p)
		return;
	std::lock_guard<std::mutex> xGuard(m_xLock);
	Block* pxBlock = reinterpret_cast<Block*>(static_cast<u8*>(p) - kHeader);
	pxBlock->m_uUsed = 0;
	MergeWithNext(pxBlock);
	if (pxBlock->m_uPrevSize != 0)
	{
		Block* pxPrev = reinterpret_cast<Block*>(reinterpret_cast<u8*>(pxBlock) - pxBlock->m_uPrevSize);
		if (!pxPrev->m_uUsed)
			MergeWithNext(pxPrev);
	}
}

size_t Host_FreeListHeap::GetTotalFreeSize() const
{
	std::lock_guard<std::mutex> xGuard(m_xLock);
	size_t uFree = 0;
	for (Block* pxBlock = m_pucStart ? First() : nullptr; pxBlock; pxBlock = Next(pxBlock))
		if (!pxBlock->m_uUsed)
			uFree += pxBlock->m_uSize - kHeader;
	return uFree;
}
