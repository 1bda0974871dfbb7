#pragma once
// Indirect texturing and the texture-coordinate scaling of the setup stage.
//
// An indirect stage samples its texture map at its texture coordinate (divided by 2^scale); the
// sample's alpha, blue and green are the offset components s, t and u. A TEV stage made indirect
// takes the components of its indirect stage, keeps the low bits its format names (8, 5, 4 or 3),
// adds the bias (-128 for 8-bit components, +1 for the others) where the bias selection says, and
// multiplies them by an indirect matrix scaled by 2^exponent. The result is an offset in texels of
// the texture the stage samples (level 0): a component value v through a matrix entry of 1 moves the
// coordinate by v texels. The stage's own coordinate, in texels, is first wrapped to a multiple of
// 256 ... 16 texels (or to 0), then gets the offset and, with add-previous, the previous stage's
// coordinate. Offsets are computed with the matrix entries at 10 fraction bits (-1 to 1023/1024)
// and coordinates at 8, rounding down. The dynamic matrices (GX_ITM_S*, GX_ITM_T*) give no offset.
// The level of detail always comes from the unmodified coordinate.
//
// Bump alpha (GX_ALPHA_BUMP, GX_ALPHA_BUMPN as a stage's colour channel) is the selected component's
// top bits above the offset bits (five for 8- and 3-bit formats, three for 5-bit, four for 4-bit);
// its colour is zero.
#include "Host/GX/GXEnum.h"

void GXSetNumIndStages(u8 ucStages);
void GXSetIndTexOrder(GXIndTexStageID eStage, GXTexCoordID eCoord, GXTexMapID eMap);
void GXSetIndTexCoordScale(GXIndTexStageID eStage, GXIndTexScale eScaleS, GXIndTexScale eScaleT);
// Matrix GX_ITM_0, GX_ITM_1 or GX_ITM_2: two rows of three, and the exponent of its scale (-17..46).
void GXSetIndTexMtx(GXIndTexMtxID eMtx, const f32 aafOffset[2][3], s8 cScaleExp);
void GXSetTevIndirect(GXTevStageID eStage, GXIndTexStageID eIndStage, GXIndTexFormat eFormat, GXIndTexBiasSel eBias,
					  GXIndTexMtxID eMtx, GXIndTexWrap eWrapS, GXIndTexWrap eWrapT, GXBool bAddPrev, GXBool bUtcLod,
					  GXIndTexAlphaSel eAlpha);
void GXSetTevDirect(GXTevStageID eStage);
// With enable set, the coordinate is scaled into texels by the scales given instead of the size of
// the texture it samples.
void GXSetTexCoordScaleManually(GXTexCoordID eCoord, GXBool bEnable, u16 usScaleS, u16 usScaleT);
// The console moves long coordinates by whole texture periods to keep their precision; coordinates
// here are floats and texels exact, so the flags are kept and change nothing.
void GXSetTexCoordBias(GXTexCoordID eCoord, GXBool bBiasS, GXBool bBiasT);
