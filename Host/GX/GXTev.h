#pragma once
// The texture environment (TEV): up to 16 stages that combine rasterised colours, texture samples,
// konst colours and four registers into a pixel's colour, and the alpha compare that follows them.
//
// Each stage has a colour half and an alpha half. With the inputs a, b, c (their low 8 bits) and d
// (signed, -1024..1023) an add or subtract computes (d +- ((1 - c) a + c b) + bias) * scale, and a
// compare d + (a op b ? c : 0); the result goes to a register clamped to 0..255 when asked, else to
// -1024..1023. The exact integer rule is in Host_GXTevMath.h. Registers start every pixel at the
// values GXSetTevColor gave them; the pixel's colour is PREV after the last stage, clamped to 0..255.
//
// Swap tables route a source channel into each of red, green, blue and alpha of a stage's rasterised
// colour and texture sample (GXInit: table 0 the identity, tables 1-3 red, green and blue on the three
// colour channels, alpha kept). A stage reads a konst colour, one channel of one, or a fraction n/8
// (1/8..8/8, the last as 255, the others n * 32) through its konst selections.
#include "Host/GX/GXEnum.h"
#include "Host/GX/GXStruct.h"

void GXSetNumTevStages(u8 ucStages);
// eMap may carry GX_TEX_DISABLE: the stage keeps the coordinate (for indirect texturing) but does not
// sample. The colour channel of a stage: GX_COLOR0A0 (also GX_COLOR0, GX_ALPHA0), GX_COLOR1A1, or
// GX_COLOR_ZERO / GX_COLOR_NULL for zero.
void GXSetTevOrder(GXTevStageID eStage, GXTexCoordID eCoord, GXTexMapID eMap, GXChannelID eChannel);
void GXSetTevColorIn(GXTevStageID eStage, GXTevColorArg eA, GXTevColorArg eB, GXTevColorArg eC, GXTevColorArg eD);
void GXSetTevAlphaIn(GXTevStageID eStage, GXTevAlphaArg eA, GXTevAlphaArg eB, GXTevAlphaArg eC, GXTevAlphaArg eD);
// For the compare operations the bias and scale are not used.
void GXSetTevColorOp(GXTevStageID eStage, GXTevOp eOp, GXTevBias eBias, GXTevScale eScale, GXBool bClamp, GXTevRegID eOut);
void GXSetTevAlphaOp(GXTevStageID eStage, GXTevOp eOp, GXTevBias eBias, GXTevScale eScale, GXBool bClamp, GXTevRegID eOut);
void GXSetTevColor(GXTevRegID eReg, GXColor xColour);
void GXSetTevColorS10(GXTevRegID eReg, GXColorS10 xColour);
void GXSetTevKColor(GXTevKColorID eKonst, GXColor xColour);
void GXSetTevKColorSel(GXTevStageID eStage, GXTevKColorSel eSel);
void GXSetTevKAlphaSel(GXTevStageID eStage, GXTevKAlphaSel eSel);
void GXSetTevSwapMode(GXTevStageID eStage, GXTevSwapSel eRasSel, GXTevSwapSel eTexSel);
void GXSetTevSwapModeTable(GXTevSwapSel eTable, GXTevColorChan eRed, GXTevColorChan eGreen, GXTevColorChan eBlue,
						   GXTevColorChan eAlpha);
// The presets, all adding into PREV with no bias, scale 1 and clamping; "ras" is the rasterised
// colour in stage 0 and the previous result in later stages:
// GX_MODULATE colour tex * ras, alpha tex * ras; GX_DECAL colour ras blended to tex by tex alpha,
// alpha ras; GX_BLEND colour ras blended to one by tex, alpha tex * ras; GX_REPLACE the texture;
// GX_PASSCLR ras.
void GXSetTevOp(GXTevStageID eStage, GXTevMode eMode);
// The pixel passes when op(comp0(alpha, ref0), comp1(alpha, ref1)) holds.
void GXSetAlphaCompare(GXCompare eComp0, u8 ucRef0, GXAlphaOp eOp, GXCompare eComp1, u8 ucRef1);
