#pragma once
// Processor caches: the console needs explicit flushes before the graphics processor or the disc
// reads memory; the host has one coherent memory, so these do nothing.
#include "Host/OS/OSTypes.h"

inline void DCFlushRange(void*, u32) {}
inline void DCFlushRangeNoSync(void*, u32) {}
inline void DCStoreRange(void*, u32) {}
inline void DCInvalidateRange(void*, u32) {}
inline void ICInvalidateRange(void*, u32) {}
