#pragma once
// The colour-channel stage (ours, defined in Host_GXLightStage.cpp): fills each vertex's channel outputs from
// its vertex colours and the channel registers.
#include "Host/GX/Host_GXVertex.h"

// Only the channels the draw reads (HOST_GX_NEED bits) are made.
void Host_GXLightVertices(Host_GXVertex* pxVertices, u32 uCount, u32 uNeed);
