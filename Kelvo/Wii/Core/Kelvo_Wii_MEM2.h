#pragma once
// The second memory bank's heap: an expandable heap over the whole bank, created by the first
// Allocate (not at start-up). Its blocks are 32-byte aligned for the graphics processor and the audio
// DSP: texture, display-list and sample data, the HOME-button menu's data and the remote library's
// buffers come from it.
#include <mutex>

#include "Host/MEM/MEMExpHeap.h"

class Kelvo_Wii_MEM2
{
public:
	// A block of uSize bytes; when the heap is exhausted, "Out of MEM2 memory" on the fatal screen if
	// bOutOfMemoryIsFatal, else null (and nothing else changes).
	static void* Allocate(u32 uSize, bool bOutOfMemoryIsFatal);
	static void Free(void* p);
	// The heap's span less its free bytes (0 before the heap exists).
	static u32 GetAllocatedBytes();
	static u32 GetNumAllocations() { return s_uNumAllocations; }
	static u32 GetTotalSize() { return s_uTotalSize; }

private:
	static void Initialise();

	static bool s_bInitialised;
	static u32 s_uTotalSize;
	static u32 s_uNumAllocations;
	static MEMHeapHandle s_hHeap;
	static MEMAllocator s_xAllocator;
	// Both engine threads allocate here; this host may switch between them anywhere.
	static std::mutex s_xLock;
};
