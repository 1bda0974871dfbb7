#pragma once
// Transforms: matrix memory (position, normal and texture matrices), the projection, the viewport,
// the depth scale and offset, and the scissor box.
//
// Depth convention of the console: clip-space z lies in [-w, 0] for visible points and the window
// depth is 1 + z/w, mapped into the viewport's depth range [near, far]; GXSetZScaleOffset then scales
// and offsets that value, which is clamped to [0, 1] and stored in 24 bits.
#include "Host/GX/GXEnum.h"

void GXSetProjection(const f32 afMtx[4][4], GXProjectionType eType);
// The projection as the library keeps it: type, then six factors (see GXSetProjection).
void GXGetProjectionv(f32 afOut[7]);
void GXLoadPosMtxImm(const f32 afMtx[3][4], u32 uId);
void GXLoadNrmMtxImm(const f32 afMtx[3][4], u32 uId);
void GXLoadTexMtxImm(const f32 afMtx[][4], u32 uId, GXTexMtxType eType);
void GXSetCurrentMtx(u32 uId);
void GXSetViewport(f32 fLeft, f32 fTop, f32 fWidth, f32 fHeight, f32 fNearZ, f32 fFarZ);
// As GXSetViewport; field 0 moves the viewport up by half a line (the other field of an interlaced
// frame).
void GXSetViewportJitter(f32 fLeft, f32 fTop, f32 fWidth, f32 fHeight, f32 fNearZ, f32 fFarZ, u32 uField);
void GXGetViewportv(f32 afOut[6]);
void GXSetZScaleOffset(f32 fScale, f32 fOffset);
void GXSetScissor(u32 uLeft, u32 uTop, u32 uWidth, u32 uHeight);
void GXGetScissor(u32* puLeft, u32* puTop, u32* puWidth, u32* puHeight);
