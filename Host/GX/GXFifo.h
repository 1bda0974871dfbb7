#pragma once
// The command FIFO. Commands run as they are issued, so the FIFO holds nothing: it is a ring whose
// write position moves by the size of each command, the read position always equal to it. The
// engine's profiler reads the position to measure how many command bytes each section wrote.
#include "Host/GX/GXStruct.h"

void GXInitFifoBase(GXFifoObj* pxFifo, void* pBase, u32 uSize);
void GXInitFifoPtrs(GXFifoObj* pxFifo, void* pReadPtr, void* pWritePtr);
void GXSetCPUFifo(GXFifoObj* pxFifo);
void GXSetGPFifo(GXFifoObj* pxFifo);
GXFifoObj* GXGetCPUFifo();
GXFifoObj* GXGetGPFifo();
void GXGetFifoPtrs(const GXFifoObj* pxFifo, void** ppReadPtr, void** ppWritePtr);
void* GXGetFifoBase(const GXFifoObj* pxFifo);
u32 GXGetFifoSize(const GXFifoObj* pxFifo);
