/*
 * Serves blocks from one heap that takes the whole MEM2 arena. Allocate, Free and
 * GetAllocatedBytes hold s_xLock for their full length, which keeps the heap and the allocation
 * count in step. Initialise takes no lock itself: it runs inside Allocate, and locking again there
 * would lock the same std::mutex twice.
 */
#include "Kelvo/Wii/Core/Kelvo_Wii_MEM2.h"

#include "Host/OS/OS.h"
#include "Kelvo/Wii/Core/Kelvo_Wii_FatalColours.h"

bool Kelvo_Wii_MEM2::s_bInitialised = false;
u32 Kelvo_Wii_MEM2::s_uTotalSize = 0;
u32 Kelvo_Wii_MEM2::s_uNumAllocations = 0;
MEMHeapHandle Kelvo_Wii_MEM2::s_hHeap = MEM_HEAP_INVALID_HANDLE;
MEMAllocator Kelvo_Wii_MEM2::s_xAllocator = {};
constinit std::mutex Kelvo_Wii_MEM2::s_xLock;

void Kelvo_Wii_MEM2::Initialise()
{
	u8* pucLo = static_cast<u8*>(OSGetMEM2ArenaLo());
	u8* pucHi = static_cast<u8*>(OSGetMEM2ArenaHi());
	s_uTotalSize = static_cast<u32>(pucHi - pucLo);
	OSReport("Creating MEM2 heap: %u bytes\n", s_uTotalSize);
	s_hHeap = MEMCreateExpHeapEx(pucLo, s_uTotalSize, 0);
	if (s_hHeap == MEM_HEAP_INVALID_HANDLE)
		OSPanic("Kelvo_Wii_MEM2", 43, "MEM2 heap allocation error.\n");
	// Leaves the arena empty, so that nobody can later claim memory the heap already owns.
	OSSetMEM2ArenaLo(pucHi);
	MEMInitAllocatorForExpHeap(&s_xAllocator, s_hHeap, 32);
	s_bInitialised = true;
	s_uNumAllocations = 0;
}

void* Kelvo_Wii_MEM2::Allocate(u32 uSize, bool bOutOfMemoryIsFatal)
{
	std::lock_guard<std::mutex> xGuard(s_xLock);
	if (!s_bInitialised)
		Initialise();
	void* p = MEMAllocFromAllocator(&s_xAllocator, uSize);
	if (!p)
	{
		if (bOutOfMemoryIsFatal)
			OSFatal(skFatalFg, skFatalBg, "Out of MEM2 memory");
		return nullptr;
	}
	++s_uNumAllocations;
	return p;
}

// Expects a live block from Allocate, since the count drops by one whatever p is.
void Kelvo_Wii_MEM2::Free(void* p)
{
	std::lock_guard<std::mutex> xGuard(s_xLock);
	--s_uNumAllocations;
	MEMFreeToAllocator(&s_xAllocator, p);
}

u32 Kelvo_Wii_MEM2::GetAllocatedBytes()
{
	std::lock_guard<std::mutex> xGuard(s_xLock);
	if (!s_bInitialised)
		return 0;
	const u8* pucStart = static_cast<const u8*>(MEMGetHeapStartAddress(s_hHeap));
	const u8* pucEnd = static_cast<const u8*>(MEMGetHeapEndAddress(s_hHeap));
	// The result includes the heap's own block headers, not just the bytes callers asked for.
	return static_cast<u32>(pucEnd - pucStart) - MEMGetTotalFreeSizeForExpHeap(s_hHeap);
}
