#pragma once
// The main heap's general allocator: every ordinary allocation of the program comes from it (in the
// release build the allocation operators too). The functions keep the C library's names inside this
// namespace: defined globally they would replace the C library's own and the sanitizers'.
#include "Kelvo/Independent/Core/Memory/Kelvo_MallocState.h"

namespace Kelvo_Malloc
{
// A 16-byte-aligned block; never null for a request that can be met at all: running out of the main
// heap, or a request no heap can meet, ends on the fatal screen.
void* malloc(size_t uBytes);
void free(void* p);
void* memalign(size_t uAlignment, size_t uBytes);
Kelvo_Mallinfo mallinfo();
// The main heap's invariant walk (tests and heavy checks).
const char* Check();

// The main heap's only source of memory (its more-core hook), and its fatal stop.
uintptr_t Platform_MoreCore(s32 iSize);
[[noreturn]] void Platform_OutOfMemory();
} // namespace Kelvo_Malloc
