#pragma once
// The colour-channel stage (ours, defined in Host_GXLightStage.cpp): fills each vertex's channel outputs from
// its vertex colours and the channel registers.
#include "Host/GX/Host_GXVertex.h"

// Only the channels the draw reads (HOST_GX_NEED bits) are made, for the uCount vertices pusList names
// (the first uCount when it is null).
void Host_GXLightVertices(Host_GXVertex* pxVertices, u32 uCount, u32 uNeed, const u16* pusList = nullptr);
// Whether the stage evaluates lights for the draw: a channel it reads (HOST_GX_NEED bits) adds lights
// of its mask that are not black.
bool Host_GXLightsVertices(u32 uNeed);
