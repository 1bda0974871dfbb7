#pragma once
// Frame buffers: the video modes, the display copy from the embedded frame buffer (EFB) into a
// display buffer (XFB), texture copies from the EFB into texture memory, the copies' clear values,
// filter and gamma, and reads of the EFB.
//
// The display copy reads the source rectangle of the EFB line by line: display line i takes source
// line top + (i * step >> 8), step being 256 / the vertical scale (8.8 fixed point, 1 to 256), through
// the vertical filter when it is on (weights c0 + c1, c2 + c3 + c4 and c5 + c6 on the lines above, at
// and below, clamped to the rectangle, summed + 32 >> 6, saturated), then the gamma table, and writes
// the YUV 4:2:2 layout of Host/VI/Host_Xfb.h: destination width x 2 bytes a line, as many lines as the
// scale gives but never more than the destination height, nothing beyond. With clear set it then
// fills the source rectangle with the copy clear colour and depth.
//
// A texture copy (Host_GXTexCopy.h has the formats) writes the source rectangle of GXSetTexCopySrc,
// halved by a 2x2 box filter when the destination asks for a mip level, in the tiled layout of the
// copy format: as many texels as the (halved) source has, within the destination size of
// GXSetTexCopyDst, and never a byte beyond that size's tiled layout. Colour copies pass the vertical
// filter as the display copy does (no gamma); depth copies read the depth unfiltered. With clear
// set it then clears the whole source rectangle, as the display copy does. The texture cache
// decodes the textures over the written bytes again at their next use.
#include "Host/GX/GXEnum.h"
#include "Host/GX/GXStruct.h"

// 640 x 480 NTSC interlaced (frame-rendered) and progressive. The host's displays are progressive, so
// there is no flicker to filter: both carry the pass-through vertical filter and no anti-aliasing.
extern GXRenderModeObj GXNtsc480IntDf;
extern GXRenderModeObj GXNtsc480Prog;

void GXAdjustForOverscan(const GXRenderModeObj* pxIn, GXRenderModeObj* pxOut, u16 usHor, u16 usVer);
void GXSetDispCopySrc(u16 usLeft, u16 usTop, u16 usWidth, u16 usHeight);
void GXSetDispCopyDst(u16 usWidth, u16 usHeight);
f32 GXGetYScaleFactor(u16 usEfbHeight, u16 usXfbHeight);
u16 GXGetNumXfbLines(u16 usEfbHeight, f32 fYScale);
// Sets the vertical scale and returns the number of display lines the copy of the current source
// height gives.
u32 GXSetDispCopyYScale(f32 fYScale);
void GXSetCopyFilter(GXBool bAA, const u8 aaucSamplePattern[12][2], GXBool bVFilter, const u8 aucVFilter[7]);
// Gamma 1.7 and 2.2 map each channel c to round(255 * (c / 255) ^ (1 / gamma)).
void GXSetDispCopyGamma(GXGamma eGamma);
void GXSetCopyClear(GXColor xColour, u32 uZ);
void GXCopyDisp(void* pDest, GXBool bClear);
void GXSetTexCopySrc(u16 usLeft, u16 usTop, u16 usWidth, u16 usHeight);
void GXSetTexCopyDst(u16 usWidth, u16 usHeight, GXTexFmt eFormat, GXBool bMipmap);
void GXCopyTex(void* pDest, GXBool bClear);
// The EFB's colour as ARGB and its depth (24-bit) at a pixel; outside the EFB, zero.
void GXPeekARGB(u16 usX, u16 usY, u32* puColour);
void GXPeekZ(u16 usX, u16 usY, u32* puZ);
