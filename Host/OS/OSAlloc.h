#pragma once
// The operating system's heaps: an allocator set up over an arena range for a fixed number of heaps,
// heaps made over sub-ranges, and one current heap.
#include "Host/OS/OSTypes.h"

typedef int OSHeapHandle;
constexpr int OS_MAX_HEAPS = 8;

// Prepares the heap allocator over [pArenaStart, pArenaEnd) for up to iMaxHeaps heaps and returns
// the new arena start (after the allocator's own table).
void* OSInitAlloc(void* pArenaStart, void* pArenaEnd, int iMaxHeaps);
// A heap over [pStart, pEnd); -1 when no heap slot is left or the range is too small.
OSHeapHandle OSCreateHeap(void* pStart, void* pEnd);
void OSDestroyHeap(OSHeapHandle iHeap);
// Makes the heap current and returns the one that was.
OSHeapHandle OSSetCurrentHeap(OSHeapHandle iHeap);
OSHeapHandle OSGetCurrentHeap();
// A 32-byte-aligned block from the heap, or null.
void* OSAllocFromHeap(OSHeapHandle iHeap, u32 uSize);
void OSFreeToHeap(OSHeapHandle iHeap, void* p);

inline void* OSAlloc(u32 uSize) { return OSAllocFromHeap(OSGetCurrentHeap(), uSize); }
inline void OSFree(void* p) { OSFreeToHeap(OSGetCurrentHeap(), p); }
