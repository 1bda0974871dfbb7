#pragma once
// The colour-channel stage (ours, defined in GXLight.cpp): fills each vertex's channel outputs from
// its vertex colours and the channel registers.
#include "Host/GX/Host_GXVertex.h"

void Host_GXLightVertices(Host_GXVertex* pxVertices, u32 uCount);
