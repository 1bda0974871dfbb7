#pragma once
// Display lists: the caller's command bytes (draw commands and NOP padding, as the engine builds them
// or reads them from disc), run through the same decoder as immediate drawing. The console wants the
// list 32-byte aligned and padded; here any address and size work, and nothing past the size is read.
#include "Host/OS/Host_Types.h"

void GXCallDisplayList(const void* pList, u32 uBytes);
