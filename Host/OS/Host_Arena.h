#pragma once
// Our own query of the two memory banks' host mappings. The graphics processor reads vertex arrays by
// indices that may come from disc data; it bounds every such read by the bank that holds the array,
// so that a bad index reads harmless bytes of the bank instead of leaving the mapped memory.
#include "Host/OS/OSTypes.h"

// When p lies inside one of the two banks (mapped or not yet claimed by the engine), gives the end of
// that bank's mapping and returns true; otherwise returns false.
bool Host_MemoryBankEnd(const void* p, const u8** ppucEnd);
