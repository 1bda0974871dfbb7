#pragma once
// Ours: releasing a bound texture palette's host structures, and the size of an image in the tiled
// layout of its texel format.
#include "Host/TPL/tpl.h"

void Host_TPLUnbind(TPLPalette* pxPalette);
// Bytes of a width x height image in the format (whole tiles of 32 bytes, 64 for RGBA8); 0 for a
// format that is not a texel format.
u32 Host_TPLImageSize(u32 uFormat, u32 uWidth, u32 uHeight);
