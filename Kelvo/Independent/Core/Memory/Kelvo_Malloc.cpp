#include "Kelvo/Independent/Core/Memory/Kelvo_Malloc.h"

namespace
{
uintptr_t MainMoreCore(void*, s32 iSize) { return Kelvo_Malloc::Platform_MoreCore(iSize); }
void MainOutOfMemory(void*) { Kelvo_Malloc::Platform_OutOfMemory(); }

// Constant-initialised, so that it serves allocations that come before any static initialiser runs;
// it obtains its memory (and so builds the main heap) at its first request.
constinit Kelvo_MallocState s_xMainHeap(MainMoreCore, MainOutOfMemory, nullptr);
} // namespace

void* Kelvo_Malloc::malloc(size_t uBytes) { return s_xMainHeap.Malloc(uBytes); }
void Kelvo_Malloc::free(void* p) { s_xMainHeap.Free(p); }
void* Kelvo_Malloc::memalign(size_t uAlignment, size_t uBytes) { return s_xMainHeap.Memalign(uAlignment, uBytes); }
Kelvo_Mallinfo Kelvo_Malloc::mallinfo() { return s_xMainHeap.Mallinfo(); }
const char* Kelvo_Malloc::Check() { return s_xMainHeap.Check(); }
