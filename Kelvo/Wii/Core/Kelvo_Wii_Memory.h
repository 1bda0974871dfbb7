#pragma once
// The main heap's platform half. The first static initialiser builds one operating-system heap over
// the whole first-bank arena (less 5000 bytes left to the system); the general allocator's more-core
// hook hands that whole heap over at its first request and refuses every later one, so the
// allocator's region is fixed from then on and never returned.
//
// This host is 64-bit: addresses are pointer-sized (uintptr_t); the sizes stay 32-bit.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

extern u32 g_uHeapSize;			  // bytes the general allocator may own
extern uintptr_t g_uEndOfMainMem; // one past the allocator's region, from its first request on

// The more-core hook: the first positive request gets the whole heap (its start rounded up to 4096,
// whatever size was asked); every later non-zero request fails (all ones); 0 returns g_uEndOfMainMem.
uintptr_t Kelvo_Wii_GetHeapMem(s32 iSize);
// The hook's answer over explicit state: Kelvo_Wii_GetHeapMem runs it over the program's own, with
// blocks from the current operating-system heap.
uintptr_t Kelvo_Wii_AnswerHeapMemRequest(s32 iSize, bool& rbFirstRequest, u32 uHeapSize, uintptr_t& ruEndOfMainMem,
	void* (*pfnAllocate)(u32 uBytes));

// Prints the memory-size report for an operating-system heap of uCreatedBytes and returns what the
// general allocator may own: the rest after the system's reserve, a multiple of 32.
u32 Kelvo_Wii_SizeMainHeap(u32 uCreatedBytes);

// The main heap's fatal stop: "Out of MEM1 memory" on the fatal screen.
[[noreturn]] void Kelvo_Wii_OutOfMem();
