#pragma once
// Physical addresses, as the DSP sees memory: the first memory bank's bytes from address 0, the second
// bank's from 0x10000000 (or, when the first bank is larger, from its end rounded up to 16 MB). The
// audio voices take addresses in nibbles (twice these), which must fit 32 bits: with the banks' default
// sizes every byte's does.
#include "Host/OS/OSTypes.h"

constexpr u32 OS_PHYSICAL_NONE = 0xFFFFFFFFu;

// The physical address of a byte of either bank; OS_PHYSICAL_NONE for any other memory.
u32 OSCachedToPhysical(const void* p);
// The byte at a physical address; null where neither bank is.
void* OSPhysicalToCached(u32 uPhysical);
