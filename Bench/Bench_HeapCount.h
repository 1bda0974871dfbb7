#pragma once
// Counts the engine heap's allocations for a benchmark program. The program's link routes calls of the
// heap's malloc through the wrapper below (-Wl,--wrap, set for the counting programs in
// cmake/VandrelsBench.cmake), and g_uAllocations grows by one for each. The wrapper is an ordinary
// definition the link must find, so include this once, from the program's own source file.
#include <cstddef>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

inline u64 g_uAllocations = 0;

extern "C" void* __real__ZN12Kelvo_Malloc6mallocEm(size_t uBytes);
extern "C" void* __wrap__ZN12Kelvo_Malloc6mallocEm(size_t uBytes)
{
	++g_uAllocations;
	return __real__ZN12Kelvo_Malloc6mallocEm(uBytes);
}

// Whether the heap's allocations are counted: false in a build whose allocation operators are not the
// engine heap's. The probe is volatile so that the compiler may not elide the new/delete pair.
inline bool Bench_HeapCounted()
{
	const u64 uBefore = g_uAllocations;
	int* volatile piProbe = new int(1);
	delete piProbe;
	return g_uAllocations != uBefore;
}
