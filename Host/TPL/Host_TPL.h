#pragma once
// Ours: why the last texture palette or texture object was refused, releasing a bound palette's host
// structures, and the size of an image (and of its mip levels) in the tiled layout of its texel format.
#include "Host/TPL/tpl.h"

struct Host_TPLRefusal
{
	const char* m_szWhat = nullptr; // what was wrong (a constant text)
	u32 m_uOffset = 0;				// where in the file (the image number for a texture object)
};

// What the last refusal of TPLBind or TPLGetGXTexObjFromPalette(CI) on this thread said.
const Host_TPLRefusal& Host_TPLLastRefusal();

void Host_TPLUnbind(TPLPalette* pxPalette);
// Bytes of a width x height image in the format (whole tiles of 32 bytes, 64 for RGBA8); 0 for a
// format that is not a texel format.
u32 Host_TPLImageSize(u32 uFormat, u32 uWidth, u32 uHeight);
// The bytes of the first uLevels levels of an image, each level half the size of the one before (at
// least 1 x 1), as a mipmapped image stores them one after the other (0xFFFFFFFF when more).
u32 Host_TPLLevelsSize(u32 uFormat, u32 uWidth, u32 uHeight, u32 uLevels);
