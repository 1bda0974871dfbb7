// The loader's platform hooks.
#include "Host/OS/OS.h"
#include "Host/VI/Host_VI.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_Thread_System.h"

// The console needs nothing here: its loading thread gives up the processor whenever it waits for
// the disc, and the video retrace comes by interrupt meanwhile. Disc reads here complete at once and
// nothing interrupts a thread, so the loading thread stops here instead, between the items of a long
// chunk: the time a read would have taken passes (the retrace that falls in it shows the last loading
// frame), and the processor goes to the main thread, which draws the next loading frame and yields
// back. On the main thread (a load outside the level start) it does nothing.
void Kelvo_ChunkLoading_System::YieldBackgroundProcessing()
{
	if (!Kelvo_Thread_System::Platform_IsWorkerThread())
		return;
	Host_VIDeliverDueRetrace();
	OSYieldThread();
}

void* Kelvo_ChunkLoading_System::Platform_GetTempChunkMemory(u32 uBytes) { return new u8[uBytes ? uBytes : 1]; }

void Kelvo_ChunkLoading_System::Platform_ReturnTempChunkMemory(void* pBlock) { delete[] static_cast<u8*>(pBlock); }
