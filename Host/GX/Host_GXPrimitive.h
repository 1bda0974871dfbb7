#pragma once
// Primitive assembly (ours): runs a draw command's loaded vertices through the transform and colour
// stages, splits the primitive into triangles, lines or points, culls and clips them, and hands them
// to the rasteriser.
//
// Facing: a triangle whose vertices run clockwise on the screen (y down) faces the viewer; GX_CULL_BACK
// drops the others, GX_CULL_FRONT these, GX_CULL_ALL every triangle (lines and points are never
// culled). Strips alternate their odd triangles so that all keep the first one's facing.
//
// Lines are one pixel wide and points one pixel square: a line becomes a rectangle reaching half a
// pixel to each side across its major axis, a point a square reaching half a pixel every way, both
// drawn as two triangles under the fill rule, so that a line covers one pixel per column (or row) of
// its major axis and a point exactly one pixel.
#include "Host/GX/Host_GXVertex.h"

// Draws uCount vertices: vertex i of the primitive is pxVertices[pusIndices[i]], of the uVertices
// loaded (pxVertices[i] where pusIndices is null: each vertex loaded in order).
void Host_GXDrawVertices(u32 uPrimitive, Host_GXVertex* pxVertices, u32 uVertices, const u16* pusIndices, u32 uCount);
