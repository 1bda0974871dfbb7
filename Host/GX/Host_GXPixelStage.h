#pragma once
// The pixel stage (ours, defined in GXPixel.cpp): takes the rasteriser's spans through the TEV, the
// alpha and depth tests and blending into the embedded frame buffer.
#include "Host/GX/Host_GXSpan.h"

// Prepares the pixel path for a draw (after any state change) and returns what spans must carry
// (HOST_GX_NEED bits).
u32 Host_GXPixelBeginDraw();
void Host_GXPixelSpan(const Host_GXSpan& rxSpan);
// The colour channel whose flat spans the rasteriser may write itself for the prepared draw
// (Host_GXFlatSpan.h): the one its stages pass on unchanged, on the fast path; -1 where the pixel
// stage takes every span. With it, the depth test of those spans (HOST_GX_FLAT_Z_*).
s32 Host_GXPixelFlatChannel();
u32 Host_GXPixelFlatDepthTest();
// The depth test (GXCompare) of the prepared draw where a pixel that fails it changes nothing of the
// frame buffer, neither its colour nor its depth, whatever the stages compute for it (a test of 24-bit
// depths on the fast paths), so that the rasteriser may leave such pixels out of a span:
// HOST_GX_DEPTH_CULL_OFF where it may not.
u32 Host_GXPixelDepthCull();

// Ours, for tests: forces the plain reference paths of the rasteriser and the pixel pipeline, which
// the fast paths must match bit for bit.
void Host_GXSetReferencePath(bool bReference);
bool Host_GXReferencePath();
