#include "Host/OS/OSAlloc.h"

#include "Host/OS/Host_FreeListHeap.h"

namespace
{
constexpr size_t kTableBytesPerHeap = 32; // what the allocator's table takes of the arena per heap

Host_FreeListHeap s_axHeaps[OS_MAX_HEAPS];
int s_iMaxHeaps = 0;
OSHeapHandle s_iCurrentHeap = -1;

bool ValidHeap(OSHeapHandle iHeap) { return iHeap >= 0 && iHeap < s_iMaxHeaps && s_axHeaps[iHeap].IsCreated(); }
} // namespace

// A fresh table: heaps of an earlier one are forgotten, as when the console's table is rebuilt.
void* OSInitAlloc(void* pArenaStart, void*, int iMaxHeaps)
{
	for (Host_FreeListHeap& rxHeap : s_axHeaps)
		rxHeap.Destroy();
	s_iMaxHeaps = iMaxHeaps < 0 ? 0 : iMaxHeaps > OS_MAX_HEAPS ? OS_MAX_HEAPS : iMaxHeaps;
	s_iCurrentHeap = -1;
	return static_cast<u8*>(pArenaStart) + kTableBytesPerHeap * static_cast<size_t>(s_iMaxHeaps);
}

OSHeapHandle OSCreateHeap(void* pStart, void* pEnd)
{
	for (int i = 0; i < s_iMaxHeaps; ++i)
		if (!s_axHeaps[i].IsCreated())
			return s_axHeaps[i].Create(pStart, pEnd) ? i : -1;
	return -1;
}

void OSDestroyHeap(OSHeapHandle iHeap)
{
	if (ValidHeap(iHeap))
		s_axHeaps[iHeap].Destroy();
}

OSHeapHandle OSSetCurrentHeap(OSHeapHandle iHeap)
{
	const OSHeapHandle iPrevious = s_iCurrentHeap;
	s_iCurrentHeap = iHeap;
	return iPrevious;
}

OSHeapHandle OSGetCurrentHeap() { return s_iCurrentHeap; }

void* OSAllocFromHeap(OSHeapHandle iHeap, u32 uSize)
{
	return ValidHeap(iHeap) ? s_axHeaps[iHeap].Allocate(uSize, 32) : nullptr;
}

void OSFreeToHeap(OSHeapHandle iHeap, void* p)
{
	if (ValidHeap(iHeap))
		s_axHeaps[iHeap].Free(p);
}
