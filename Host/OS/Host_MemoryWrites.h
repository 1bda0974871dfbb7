#pragma once
// Our own record of the writes to memory that the graphics processor may read as texels, made
// through the paths by which such writes reach the console's memory: the processor's data-cache
// flushes (DCFlushRange, DCStoreRange: a write the engine does not flush never leaves the data cache
// there), disc and flash reads, the display copy and the host's own writers (the ROM font, movie
// frames). The texture cache asks it, after GXInvalidateTexAll, whether a texture's bytes may have
// changed since it decoded them, instead of reading them all again to find out.
//
// Writes are numbered in order; the record keeps the last HOST_MEMORY_WRITES_KEPT of them. A question
// about writes older than the record reaches is answered "written", which costs a decode, never a
// stale texel.
#include <cstddef>

#include "Host/OS/OSTypes.h"

constexpr u32 HOST_MEMORY_WRITES_KEPT = 4096;

// Notes a write of [p, p + uBytes).
void Host_MemoryWritten(const void* p, size_t uBytes);
// The number of writes noted so far: the first write after this call is numbered with it.
u64 Host_MemoryWriteClock();
// Whether a write numbered uSince or later overlapped [p, p + uBytes).
bool Host_MemoryWrittenSince(u64 uSince, const void* p, size_t uBytes);
