#pragma once
// The pixel pipeline: depth test and update (before or after texturing), blending, logic operations,
// colour and alpha update masks, dithering and the embedded frame buffer's pixel format.
//
// Blending works on 8-bit channels with factors 0..255: out = (src * sf + dst * df + 127) / 255,
// saturated at 255, alpha with the alpha factors. Subtract gives dst - src (saturated at 0); logic
// operations act on the bits of each channel. A blend mode other than GX_BM_LOGIC ignores the logic
// operation. Formats without alpha (RGB8_Z24, RGB565_Z16) never write alpha, and the destination
// alpha they give the blend factors is 255, so that GX_BL_DSTALPHA acts as one and GX_BL_INVDSTALPHA
// as zero: the rule is fixed here, the engine does not depend on another.
#include "Host/GX/GXEnum.h"

void GXSetBlendMode(GXBlendMode eMode, GXBlendFactor eSrc, GXBlendFactor eDst, GXLogicOp eOp);
// With compare off the depth buffer is neither tested nor written.
void GXSetZMode(GXBool bCompare, GXCompare eFunc, GXBool bUpdate);
// True: depth is tested (and written) before texturing and the alpha compare, so pixels the alpha
// compare discards still write depth; false: after both.
void GXSetZCompLoc(GXBool bBeforeTex);
void GXSetColorUpdate(GXBool bUpdate);
void GXSetAlphaUpdate(GXBool bUpdate);
void GXSetDither(GXBool bDither);
// RGB8_Z24, RGBA6_Z24 and RGB565_Z16 (one sample a pixel; the 16-bit depth formats all store depth
// linearly). Changing the format leaves the buffer's contents as they are.
void GXSetPixelFmt(GXPixelFmt ePixelFmt, GXZFmt16 eZFmt);
