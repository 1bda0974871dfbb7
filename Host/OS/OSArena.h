#pragma once
// The two memory arenas: the free ranges of the console's first (MEM1) and second (MEM2) memory
// banks. Here each is one host mapping of the size the options give (--mem1, --mem2), made on first
// use; the engine claims a range by moving its low or high end.
#include "Host/OS/OSTypes.h"

void* OSGetArenaLo();
void* OSGetArenaHi();
void OSSetArenaLo(void* pNewLo);
void OSSetArenaHi(void* pNewHi);

void* OSGetMEM2ArenaLo();
void* OSGetMEM2ArenaHi();
void OSSetMEM2ArenaLo(void* pNewLo);
void OSSetMEM2ArenaHi(void* pNewHi);
