// The loader's platform hooks.
#include "Host/OS/OS.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"

// The console's scheduler needs nothing here; on this host the worker hands the processor to the
// main thread, which keeps drawing the loading page.
void Kelvo_ChunkLoading_System::YieldBackgroundProcessing() { OSYieldThread(); }

void* Kelvo_ChunkLoading_System::Platform_GetTempChunkMemory(u32 uBytes) { return new u8[uBytes ? uBytes : 1]; }

void Kelvo_ChunkLoading_System::Platform_ReturnTempChunkMemory(void* pBlock) { delete[] static_cast<u8*>(pBlock); }
