#include "Host/MEM/MEMExpHeap.h"

#include <new>

#include "Host/OS/Host_FreeListHeap.h"

// The heap's head sits at the start of its range, as on the console; the blocks follow it.
struct MEMiHeapHead
{
	Host_FreeListHeap m_xHeap;
	u8* m_pucStart;
	u8* m_pucEnd;
};

MEMHeapHandle MEMCreateExpHeapEx(void* pStart, u32 uSize, u16)
{
	if (!pStart || uSize < sizeof(MEMiHeapHead) + 256)
		return MEM_HEAP_INVALID_HANDLE;
	u8* pucStart = static_cast<u8*>(pStart);
	MEMiHeapHead* pxHead = new (pStart) MEMiHeapHead();
	pxHead->m_pucStart = pucStart;
	pxHead->m_pucEnd = pucStart + uSize;
	if (!pxHead->m_xHeap.Create(pucStart + sizeof(MEMiHeapHead), pucStart + uSize))
	{
		pxHead->~MEMiHeapHead();
		return MEM_HEAP_INVALID_HANDLE;
	}
	return pxHead;
}

void* MEMDestroyExpHeap(MEMHeapHandle hHeap)
{
	void* pStart = hHeap->m_pucStart;
	hHeap->~MEMiHeapHead();
	return pStart;
}

void* MEMAllocFromExpHeapEx(MEMHeapHandle hHeap, u32 uSize, int iAlignment)
{
	// A negative alignment asks the console's heap to take the block from the top; here placement
	// does not matter, only the alignment.
	size_t uAlign = static_cast<size_t>(iAlignment < 0 ? -iAlignment : iAlignment);
	if (uAlign < 4)
		uAlign = 4;
	return hHeap->m_xHeap.Allocate(uSize == 0 ? 1 : uSize, uAlign);
}

void MEMFreeToExpHeap(MEMHeapHandle hHeap, void* p) { hHeap->m_xHeap.Free(p); }

u32 MEMGetTotalFreeSizeForExpHeap(MEMHeapHandle hHeap)
{
	return static_cast<u32>(hHeap->m_xHeap.GetTotalFreeSize());
}

void* MEMGetHeapStartAddress(MEMHeapHandle hHeap) { return hHeap->m_pucStart; }
void* MEMGetHeapEndAddress(MEMHeapHandle hHeap) { return hHeap->m_pucEnd; }

void MEMInitAllocatorForExpHeap(MEMAllocator* pxAllocator, MEMHeapHandle hHeap, int iAlignment)
{
	pxAllocator->heap = hHeap;
	pxAllocator->alignment = static_cast<u32>(iAlignment);
}

void* MEMAllocFromAllocator(MEMAllocator* pxAllocator, u32 uSize)
{
	return MEMAllocFromExpHeapEx(pxAllocator->heap, uSize, static_cast<int>(pxAllocator->alignment));
}

void MEMFreeToAllocator(MEMAllocator* pxAllocator, void* p) { MEMFreeToExpHeap(pxAllocator->heap, p); }
