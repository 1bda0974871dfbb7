#pragma once
// The rasteriser (ours): turns screen-space triangles into spans.
//
// Fill rule: a pixel is covered when its centre (x + 0.5, y + 0.5) lies inside the triangle; a centre
// exactly on an edge is covered only for a top edge (horizontal, the inside below it) or a left edge
// (the inside to its right). Positions are 1/16-pixel integers, so the edge functions are exact
// 64-bit integers and two triangles sharing an edge never both cover, nor both miss, a pixel on it.
//
// Interpolation: depth and colours are linear in screen space. Each attribute's plane is set up in
// double precision; per row its value at column 0 and its step per pixel are rounded to 16 fraction
// bits, and the value at column x is the row value plus x steps (exact integer arithmetic), rounded
// half up to the attribute's integer (24-bit depth, clamped to 0..0xFFFFFF; 8-bit colours, clamped to
// 0..255). Texture coordinates are perspective-correct: s/w, t/w and q/w are linear in screen space
// and divided per pixel in double precision; where asked, so are their derivatives along x and y.
//
// Two coverage paths produce the same spans: the fast path solves each row's span ends from the edge
// equations (Host_GXEdge.h); the reference path tests every pixel of the bounding box
// (Host_GXRasterReference.h).
#include "Host/GX/Host_GXSpan.h"
#include "Host/GX/Host_GXVertex.h"

struct Host_GXRasterTarget
{
	s32 m_iLeft, m_iTop, m_iRight, m_iBottom; // pixels that may be drawn (right, bottom exclusive)
	u32 m_uNeed;							  // HOST_GX_NEED bits the spans must carry
	bool m_bReference;						  // take the reference coverage path
	void (*m_pfnSpan)(const Host_GXSpan& rxSpan);
	// Spans of primitives whose colour channel m_iFlatChannel (-1: none) is flat are written as flat
	// spans (Host_GXFlatSpan.h) with the depth test m_uFlatZ.
	s32 m_iFlatChannel;
	u32 m_uFlatZ;
	// Spans that carry depths are trimmed to their first and last pixel that pass this depth test
	// (GXCompare) against the frame buffer's depths, and those none of whose pixels pass it are not
	// sent on (Host_GXPixelDepthCull): HOST_GX_DEPTH_CULL_OFF, every span goes on whole.
	u32 m_uDepthCull = HOST_GX_DEPTH_CULL_OFF;
};

// Whether Host_GXRasterTriangle can cover a pixel of the triangle: it has an area and a pixel centre
// of the target lies in its bounding box. One that cannot is not drawn, so its vertices' colours and
// texture coordinates are never read. For one that can, rxReach takes what was found (its pixel box
// within the target and its winding), and Host_GXRasterReached draws it from there, as
// Host_GXRasterTriangle would, without finding them again.
struct Host_GXRasterReach
{
	s16 m_sLeft, m_sRight, m_sTop, m_sBottom;
	bool m_bPositive;
};
bool Host_GXRasterReaches(const Host_GXVertex& rxV0, const Host_GXVertex& rxV1, const Host_GXVertex& rxV2,
						  const Host_GXRasterTarget& rxTarget, Host_GXRasterReach& rxReach);
void Host_GXRasterReached(const Host_GXVertex& rxV0, const Host_GXVertex& rxV1, const Host_GXVertex& rxV2, const Host_GXRasterReach& rxReach,
						  const Host_GXRasterTarget& rxTarget);
// Draws a triangle of either orientation; a triangle of zero area draws nothing.
void Host_GXRasterTriangle(const Host_GXVertex& rxV0, const Host_GXVertex& rxV1, const Host_GXVertex& rxV2,
						   const Host_GXRasterTarget& rxTarget);
// The same, for a caller that has found the triangle's doubled signed area already (the cull test's
// (v1 - v0) x (v2 - v0) in 1/16 pixels).
void Host_GXRasterTriangleOfArea(const Host_GXVertex& rxV0, const Host_GXVertex& rxV1, const Host_GXVertex& rxV2, s64 iArea,
								 const Host_GXRasterTarget& rxTarget);
// Short rows of a draw's shapes may be held back to go to the pixel stage together
// (HOST_GX_NEED_ROWS): the draw ends by sending on those still held.
void Host_GXRasterFlush(const Host_GXRasterTarget& rxTarget);
// The fast path's quad: draws the triangles (v0, v1, v2) and (v0, v2, v3) as one shape, a span a row,
// where that gives every pixel the same values (a strictly convex quad whose triangles interpolate
// with the same planes; never on the reference path), and
// answers whether it did; otherwise it draws nothing and the caller draws the two triangles.
bool Host_GXRasterQuad(const Host_GXVertex& rxV0, const Host_GXVertex& rxV1, const Host_GXVertex& rxV2, const Host_GXVertex& rxV3,
					   const Host_GXRasterTarget& rxTarget);
