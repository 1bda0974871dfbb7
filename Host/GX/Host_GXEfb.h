#pragma once
// The embedded frame buffer (ours): colour and depth of every pixel. Colours are kept as 32-bit ARGB
// already reduced to the pixel format's precision and expanded back to 8 bits a channel (so a 5-bit
// red v is stored as v << 3 | v >> 2); a format without alpha stores alpha 255. Depths are 24-bit; a
// 16-bit format stores its value v as v << 8 | v >> 8. Reads therefore need no decoding.
#include "Host/GX/Host_GXState.h"

struct Host_GXEfb
{
	u32 m_aauColour[HOST_GX_EFB_HEIGHT][HOST_GX_EFB_WIDTH];
	u32 m_aauZ[HOST_GX_EFB_HEIGHT][HOST_GX_EFB_WIDTH];
};

extern Host_GXEfb g_xHostGXEfb;

// One line of a copy's source rectangle (columns iLeft.. iLeft + iWidth - 1, lines iTop..iBottom) as
// ARGB through the copy's vertical filter and, with bGamma, the display copy's gamma: in puOut, or,
// where filter and gamma pass it through, the frame buffer's own row.
const u32* Host_GXCopyLine(const Host_GXCopyRegs& rxRegs, s32 iLine, s32 iLeft, s32 iWidth, s32 iTop, s32 iBottom, bool bGamma,
						   u32* puOut);

// The 4x4 ordered-dither matrix (0..15) of the 16-bit formats.
inline u32 Host_GXDitherValue(s32 iX, s32 iY)
{
	static const u8 s_aaucBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
	return s_aaucBayer[iY & 3][iX & 3];
}

// A colour as the pixel format stores it. With dithering, a channel cut to n bits first gets
// (dither value >> (n - 4)) added (0..7 for 5 bits, 0..3 for 6 bits), saturating at 255.
u32 Host_GXEncodeColour(u32 uARGB, u32 uPixelFmt, bool bDither, s32 iX, s32 iY);
// A depth as the pixel format stores it.
inline u32 Host_GXEncodeZ(u32 uZ, u32 uPixelFmt)
{
	if (uPixelFmt != GX_PF_RGB565_Z16)
		return uZ;
	const u32 uZ16 = uZ >> 8;
	return (uZ16 << 8) | (uZ16 >> 8);
}
