#pragma once
// Colour channels and lights: each vertex gets up to two colour-channel outputs (colour and alpha
// each), from the vertex colour or the channel's material register, optionally lit.
//
// A lit channel sums, per colour component, the ambient colour and each light of its mask:
// light colour * diffuse * attenuation, with L the vector from the vertex to the light (view space),
// N the vertex normal through the normal matrix (as given, not renormalised):
//   diffuse     GX_DF_NONE 1; GX_DF_SIGN N.L/|L|; GX_DF_CLAMP max(N.L/|L|, 0)
//   attenuation GX_AF_NONE 1; GX_AF_SPOT max(a0 + a1 c + a2 c^2, 0) / (k0 + k1 d + k2 d^2) with
//               c = -L.dir/|L| and d = |L|; GX_AF_SPEC, where N.L > 0, the same with c = max(N.H, 0)
//               in both polynomials (H the half-angle vector GXInitSpecularDir stores), else 0
// (a denominator of zero or less gives 0). The sum, in single precision over 0..255 channels, is
// clamped to 0..255 and rounded to the nearest integer, then multiplied by the material:
// (material * sum + 127) / 255.
#include "Host/GX/GXEnum.h"
#include "Host/GX/GXStruct.h"

void GXSetNumChans(u8 ucCount);
void GXSetChanCtrl(GXChannelID eChan, GXBool bEnable, GXColorSrc eAmbSrc, GXColorSrc eMatSrc, u32 uLightMask,
				   GXDiffuseFn eDiffFn, GXAttnFn eAttnFn);
void GXSetChanAmbColor(GXChannelID eChan, GXColor xColour);
void GXSetChanMatColor(GXChannelID eChan, GXColor xColour);

void GXInitLightColor(GXLightObj* pxLight, GXColor xColour);
void GXInitLightPos(GXLightObj* pxLight, f32 fX, f32 fY, f32 fZ);
void GXInitLightDir(GXLightObj* pxLight, f32 fNx, f32 fNy, f32 fNz);
void GXInitLightAttn(GXLightObj* pxLight, f32 fA0, f32 fA1, f32 fA2, f32 fK0, f32 fK1, f32 fK2);
void GXInitLightAttnA(GXLightObj* pxLight, f32 fA0, f32 fA1, f32 fA2);
void GXInitLightAttnK(GXLightObj* pxLight, f32 fK0, f32 fK1, f32 fK2);
// Distance attenuation that falls to fRefBrightness at fRefDistance: gentle k1 d, medium half of it
// in d and d^2, steep k2 d^2 (k0 = 1). GX_DA_OFF, or a reference outside distance > 0 and
// brightness in (0, 1), gives none (1, 0, 0).
void GXInitLightDistAttn(GXLightObj* pxLight, f32 fRefDistance, f32 fRefBrightness, GXDistAttnFn eFn);
// A light shining along (nx, ny, nz) from infinitely far, for specular attenuation: the position
// goes 2^20 back along the direction and the direction holds the half-angle vector between the light
// and the viewer (who looks along -z).
void GXInitSpecularDir(GXLightObj* pxLight, f32 fNx, f32 fNy, f32 fNz);
void GXLoadLightObjImm(const GXLightObj* pxLight, GXLightID eLight);
