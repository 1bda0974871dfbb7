#pragma once
// Immediate-mode drawing and the cull mode. GXBegin opens a draw command of the given primitive,
// vertex format and vertex count; the vertex calls of GXVert.h append its bytes exactly as the
// console's command FIFO would receive them, and GXEnd hands the finished command to the decoder that
// also runs display lists. A command whose bytes do not match the format's size is dropped with a
// log line.
#include "Host/GX/GXEnum.h"

void GXBegin(GXPrimitive ePrimitive, GXVtxFmt eFmt, u16 usVertices);
void GXEnd();
void GXSetCullMode(GXCullMode eMode);
void GXGetCullMode(GXCullMode* peMode);
