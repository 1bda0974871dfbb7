#pragma once
// Start-up, synchronisation and the processor's callbacks.
//
// Commands run when they are issued, so the processor is always idle: a draw sync reaches its token
// and a draw done completes before the call returns, and their callbacks run at once on the calling
// thread, headless or not. An engine that waits for them (its buffer swap counts frames queued,
// drawn and shown) therefore never waits long; the frames shown come from the video interface's
// retraces (Host/VI/vi.h).
#include "Host/GX/GXStruct.h"

typedef void (*GXDrawSyncCallback)(u16 usToken);
typedef void (*GXDrawDoneCallback)();

// Resets every register to its start value (see GXManage.cpp), clears the embedded frame buffer
// (black, depth 0xFFFFFF), loads the identity into position matrix 0 and matrix row 60, and makes a
// FIFO over the memory given the CPU and GPU FIFO. Returns that FIFO.
GXFifoObj* GXInit(void* pBase, u32 uSize);

void GXSetDrawSync(u16 usToken);
u16 GXReadDrawSync();
GXDrawSyncCallback GXSetDrawSyncCallback(GXDrawSyncCallback pfnCallback);
GXDrawDoneCallback GXSetDrawDoneCallback(GXDrawDoneCallback pfnCallback);
void GXSetDrawDone();
void GXWaitDrawDone();
void GXDrawDone();
void GXFlush();
void GXPixModeSync();
