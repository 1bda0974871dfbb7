#pragma once
// The texture environment (TEV): the stages that combine rasterised colours into a pixel's colour,
// and the alpha compare that follows them.
//
// The stage evaluator is in its first form, every stage a pass-colour stage: the first stage passes
// the rasterised colour of the channel its order names (COLOR0A0 or COLOR1A1; any other channel gives
// zero) and every later stage passes the previous stage's result. The combiner operations, konst
// colours, swap tables and texture inputs extend this evaluator.
#include "Host/GX/GXEnum.h"

void GXSetNumTevStages(u8 ucStages);
void GXSetTevOrder(GXTevStageID eStage, GXTexCoordID eCoord, GXTexMapID eMap, GXChannelID eChannel);
// The pixel passes when op(comp0(alpha, ref0), comp1(alpha, ref1)) holds.
void GXSetAlphaCompare(GXCompare eComp0, u8 ucRef0, GXAlphaOp eOp, GXCompare eComp1, u8 ucRef1);
