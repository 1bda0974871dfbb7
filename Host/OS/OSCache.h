#pragma once
// Processor caches: the console needs explicit flushes before the graphics processor or the disc
// reads memory; the host has one coherent memory, so these move nothing. A flush or store still
// notes its range as written (Host_MemoryWrites.h): it is how a processor write reaches memory that
// the graphics processor reads as texels.
#include "Host/OS/Host_MemoryWrites.h"
#include "Host/OS/OSTypes.h"

inline void DCFlushRange(void* p, u32 uBytes) { Host_MemoryWritten(p, uBytes); }
inline void DCFlushRangeNoSync(void* p, u32 uBytes) { Host_MemoryWritten(p, uBytes); }
inline void DCStoreRange(void* p, u32 uBytes) { Host_MemoryWritten(p, uBytes); }
inline void DCInvalidateRange(void*, u32) {}
inline void ICInvalidateRange(void*, u32) {}
