#pragma once
// Colour channels: each vertex gets up to two colour-channel outputs (colour and alpha each), from
// the vertex colour or the channel's material register, optionally lit. The light sum itself (light
// objects, normals, diffuse and attenuation functions) is not built yet: a lit channel gives the
// material times its ambient colour, as it would with every light black.
#include "Host/GX/GXEnum.h"
#include "Host/GX/GXStruct.h"

void GXSetNumChans(u8 ucCount);
void GXSetChanCtrl(GXChannelID eChan, GXBool bEnable, GXColorSrc eAmbSrc, GXColorSrc eMatSrc, u32 uLightMask,
				   GXDiffuseFn eDiffFn, GXAttnFn eAttnFn);
void GXSetChanAmbColor(GXChannelID eChan, GXColor xColour);
void GXSetChanMatColor(GXChannelID eChan, GXColor xColour);
