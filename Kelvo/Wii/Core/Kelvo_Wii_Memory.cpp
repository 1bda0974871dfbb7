/*
 * Builds the main heap in two layers: Platform_Initialise makes an operating-system heap from the
 * arena and records its usable size, and the more-core path later draws one block of that size for
 * the general allocator. The order matters, because the request needs both the current heap and
 * g_uHeapSize to be set. Platform_MoreCore therefore calls CreateMainHeap ahead of each request.
 */
#include "Kelvo/Wii/Core/Kelvo_Wii_Memory.h"

#include <cstring>

#include "Host/OS/OS.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_Malloc.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_Mem.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_MemoryManagement_System.h"
#include "Kelvo/Wii/Core/Kelvo_Wii_FatalColours.h"

u32 g_uHeapSize = 0;
uintptr_t g_uEndOfMainMem = 0;

namespace
{
// Constant-initialised, so it is already true if a static constructor allocates before this file's
// own initialisers run.
constinit bool s_bFirstRequest = true;

constexpr u32 kReservedForOS = 5000;
constexpr u32 kLargestSmallHeap = 24000000; // heaps up to this size are taken for a 24 MB machine
constexpr u32 k24MB = 25165824;
constexpr u32 k48MB = 50331648;

// uTo must be a power of two, or the mask is wrong. With 4096, 4097 becomes 8192 and 8192 stays as
// it is.
uintptr_t AlignUp(uintptr_t u, uintptr_t uTo) { return (u + uTo - 1) & ~(uTo - 1); }

void* AllocateFromCurrentHeap(u32 uBytes) { return OSAllocFromHeap(OSGetCurrentHeap(), uBytes); }

// The host's heap can be larger than the console's memory: the figure stops at 0 instead of wrapping.
u32 ExecutableBytes(u32 uMemory, u32 uHeap) { return uMemory > uHeap ? uMemory - uHeap : 0; }
} // namespace

void Kelvo_MemoryManagement_System::Platform_Initialise()
{
	void* pArenaLo = OSGetArenaLo();
	void* pArenaHi = OSGetArenaHi();
	// OSInitAlloc keeps its heap table, here for one heap, at the arena's start and returns the
	// address after it; the heap must begin there or later.
	pArenaLo = OSInitAlloc(pArenaLo, pArenaHi, 1);
	OSSetArenaLo(pArenaLo);
	// The start rounds up and the end rounds down, so the heap never reaches outside the arena.
	const uintptr_t uLo = AlignUp(reinterpret_cast<uintptr_t>(pArenaLo), 32);
	const uintptr_t uHi = reinterpret_cast<uintptr_t>(pArenaHi) & ~uintptr_t(31);
	OSSetCurrentHeap(OSCreateHeap(reinterpret_cast<void*>(uLo), reinterpret_cast<void*>(uHi)));
	g_uHeapSize = Kelvo_Wii_SizeMainHeap(static_cast<u32>(uHi - uLo));
	OSSetArenaLo(pArenaHi);
}

void Kelvo_MemoryManagement_System::Platform_Shutdown() {}

u32 Kelvo_Wii_SizeMainHeap(u32 uCreatedBytes)
{
	if (uCreatedBytes <= kLargestSmallHeap)
		OSReport("Detected 24Mb. Executable takes %u bytes.\n", ExecutableBytes(k24MB, uCreatedBytes));
	else
		OSReport("Detected 48Mb. Executable takes %u bytes.\n", ExecutableBytes(k48MB, uCreatedBytes));
	OSReport("Reserving %u bytes for OS.\n", kReservedForOS);
	// uCreatedBytes must be at least the reserve, as the subtraction is unsigned. For 24000000
	// bytes, 23995000 remain and the mask gives 23994976.
	const u32 uHeapSize = (uCreatedBytes - kReservedForOS) & ~31u;
	OSReport("Initial heap size: %i\n", static_cast<int>(uHeapSize));
	return uHeapSize;
}

uintptr_t Kelvo_Wii_AnswerHeapMemRequest(s32 iSize, bool& rbFirstRequest, u32 uHeapSize, uintptr_t& ruEndOfMainMem,
	void* (*pfnAllocate)(u32 uBytes))
{
	if (iSize > 0 && rbFirstRequest)
	{
		// Cleared before the allocation is tried, so a failed first attempt is final and later
		// positive requests fail too.
		rbFirstRequest = false;
		void* pBlock = pfnAllocate(uHeapSize);
		if (!pBlock)
			return Kelvo_MallocState::kMoreCoreFailure;
		// The end is measured from the unrounded block, so rounding the start costs up to 4095
		// bytes but never runs past the block. A block at 0x3020 of 0x10000 bytes gives a start of
		// 0x4000 and an end of 0x13020.
		ruEndOfMainMem = reinterpret_cast<uintptr_t>(pBlock) + uHeapSize;
		return AlignUp(reinterpret_cast<uintptr_t>(pBlock), 4096);
	}
	return iSize == 0 ? ruEndOfMainMem : Kelvo_MallocState::kMoreCoreFailure;
}

uintptr_t Kelvo_Wii_GetHeapMem(s32 iSize)
{
	return Kelvo_Wii_AnswerHeapMemRequest(iSize, s_bFirstRequest, g_uHeapSize, g_uEndOfMainMem, AllocateFromCurrentHeap);
}

void Kelvo_Wii_OutOfMem()
{
	char acMessage[32];
	std::strcpy(acMessage, "Out of MEM1 memory");
	OSFatal(skFatalFg, skFatalBg, acMessage);
}

// The allocator may ask before any static initialiser ran: its first request builds the heap.
uintptr_t Kelvo_Malloc::Platform_MoreCore(s32 iSize)
{
	Kelvo_MemoryManagement_System::CreateMainHeap();
	return Kelvo_Wii_GetHeapMem(iSize);
}

void Kelvo_Malloc::Platform_OutOfMemory() { Kelvo_Wii_OutOfMem(); }

void Kelvo_Mem::Platform_Copy(void* pDestination, const void* pSource, size_t uBytes)
{
	std::memcpy(pDestination, pSource, uBytes);
}

void Kelvo_Mem::Platform_Set(void* pDestination, int iValue, size_t uBytes) { std::memset(pDestination, iValue, uBytes); }
