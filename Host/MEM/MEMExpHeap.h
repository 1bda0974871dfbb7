#pragma once
// The expandable heap of the memory-heap library, and the allocator object that binds a heap to an
// alignment. The engine makes one over the whole second memory bank.
#include "Host/OS/OSTypes.h"

struct MEMiHeapHead;
typedef MEMiHeapHead* MEMHeapHandle;
#define MEM_HEAP_INVALID_HANDLE nullptr

struct MEMAllocator
{
	MEMHeapHandle heap;
	u32 alignment;
};

// A heap over [pStart, pStart + uSize); MEM_HEAP_INVALID_HANDLE when the range cannot hold one.
MEMHeapHandle MEMCreateExpHeapEx(void* pStart, u32 uSize, u16 uOptions);
inline MEMHeapHandle MEMCreateExpHeap(void* pStart, u32 uSize) { return MEMCreateExpHeapEx(pStart, uSize, 0); }
void* MEMDestroyExpHeap(MEMHeapHandle hHeap);
void* MEMAllocFromExpHeapEx(MEMHeapHandle hHeap, u32 uSize, int iAlignment);
void MEMFreeToExpHeap(MEMHeapHandle hHeap, void* p);
u32 MEMGetTotalFreeSizeForExpHeap(MEMHeapHandle hHeap);
void* MEMGetHeapStartAddress(MEMHeapHandle hHeap);
void* MEMGetHeapEndAddress(MEMHeapHandle hHeap);

void MEMInitAllocatorForExpHeap(MEMAllocator* pxAllocator, MEMHeapHandle hHeap, int iAlignment);
void* MEMAllocFromAllocator(MEMAllocator* pxAllocator, u32 uSize);
void MEMFreeToAllocator(MEMAllocator* pxAllocator, void* p);
