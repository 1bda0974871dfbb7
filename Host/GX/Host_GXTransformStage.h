#pragma once
// The vertex transform stage (ours, defined in GXTransform.cpp): object space to clip space through
// the vertex's position matrix and the projection, the clip-plane outcodes, and the viewport mapping
// to screen positions in 1/16 pixel and depths in units of the 24-bit depth buffer.
//
// Clip planes: near (z >= -w) and far (z <= 0) of the console's depth convention, and a guard band of
// HOST_GX_GUARD_BAND times the viewport on each side in x and y, which keeps screen positions small
// enough for exact integer edge functions; the scissor box cuts what lies in the band.
#include "Host/GX/Host_GXVertex.h"

constexpr f32 HOST_GX_GUARD_BAND = 8.0f;

// Outcode bits, one per clip plane in clipping order.
constexpr u32 HOST_GX_OUT_NEAR = 1u << 0;
constexpr u32 HOST_GX_OUT_FAR = 1u << 1;
constexpr u32 HOST_GX_OUT_LEFT = 1u << 2;
constexpr u32 HOST_GX_OUT_RIGHT = 1u << 3;
constexpr u32 HOST_GX_OUT_BOTTOM = 1u << 4;
constexpr u32 HOST_GX_OUT_TOP = 1u << 5;
constexpr u32 HOST_GX_NUM_CLIP_PLANES = 6;

// Clip positions and outcodes of uCount loaded vertices, and the screen positions and depths of
// those inside every clip plane (the screen fields of the others are not to be read). A w that is not
// positive (or not a number) lies behind the eye: outside the near plane. The view positions, which
// only lights read, are made where bView (else they are not to be read).
void Host_GXTransformVertices(Host_GXVertex* pxVertices, u32 uCount, bool bView);
// Screen position and depth of a vertex inside all clip planes.
void Host_GXProjectVertex(Host_GXVertex& rxVertex);
