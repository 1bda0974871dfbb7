#pragma once
// The texture-coordinate generators (ours, defined in Host_GXTexGenStage.cpp; GXAttr.h sets them):
// each vertex's coordinates (s, t, q) for the generators in use, (0, 0, 1) for the others; only the
// coordinates the draw reads (HOST_GX_NEED bits) are made, for the uCount vertices pusList names (the
// first uCount when it is null).
#include "Host/GX/Host_GXVertex.h"

void Host_GXTexGenVertices(Host_GXVertex* pxVertices, u32 uCount, u32 uNeed, const u16* pusList = nullptr);
