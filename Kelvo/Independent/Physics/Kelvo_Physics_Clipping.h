#pragma once
// Polygon clipping and feature projection of the narrow phase: contact regions between two convex
// features (vertex, edge, face) are found by clipping one feature to the other and projecting the
// result onto the other's plane. Stateless free functions with fixed working storage in the call;
// they never allocate.
//
// A polygon is an array of points in order around its outline and a count. A polygon used as a
// clipper is convex, has at least 3 corners and lies in one plane, whose normal comes from its first
// three corners: (Q1 - Q0) x (Q2 - Q0) scaled to unit length. A plane is a unit normal m and a
// constant k; a point p lies inside when p.m + k >= 0. An edge is an array of two points.
//
// Limits: a polygon clipped by one plane has at most kuMaxPlaneClipCorners input corners; clipping by
// a polygon keeps at most kuMaxPolyClipCorners corners, so the output of ClipPolyToPoly holds that
// many points (or as many as the clipped polygon has, if more).
#include "Kelvo/Independent/Core/Maths/Kelvo_AVector3.h"

inline constexpr u32 kuMaxPlaneClipCorners = 9;
inline constexpr u32 kuMaxPolyClipCorners = 8;

// The inside part of the polygon: the number of corners written to pxOut (0 when all lie outside).
u32 ClipPolyToPlane(const Kelvo_AVector3* pxIn, u32 uNumberOfVertices, Kelvo_AVector3* pxOut,
					const Kelvo_AVector3& m, f32 k);
// The inside part of the edge, ends kept in their order: 2, or 0 when both ends lie outside.
u32 ClipEdgeToPlane(const Kelvo_AVector3* pxIn, Kelvo_AVector3* pxOut, const Kelvo_AVector3& m, f32 k);
// The part of the clipped polygon inside the prism standing on the clipper (points are not moved onto
// the clipper's plane): its number of corners, 0 when nothing is left, when either polygon has fewer
// than 3 corners, when the clipper has no area, or when more than 8 corners would remain.
u32 ClipPolyToPoly(const Kelvo_AVector3* pxClipperVertices, u32 uNumberOfClipperVertices,
				   const Kelvo_AVector3* pxClippedVertices, u32 uNumberOfClippedVertices, Kelvo_AVector3* pxOut);
// The same for an edge: 2, or 0 when nothing is left or the clipper has fewer than 3 corners. A
// clipper without area leaves the edge whole.
u32 ClipEdgeToPoly(const Kelvo_AVector3* pxClipperVertices, u32 uNumberOfClipperVertices,
				   const Kelvo_AVector3* pxClippedVertices, Kelvo_AVector3* pxOut);

// The point of the edge nearest the vertex; a zero-length edge gives its first end.
void ProjectVertexOntoEdge(const Kelvo_AVector3& xVertex, const Kelvo_AVector3* pxEdge, Kelvo_AVector3& xOut);
// The closest points of two edges, each within its edge. Parallel edges (no single common
// perpendicular) give the middle of the part of A that faces B (or A's end nearer B when none does),
// and its nearest point on B.
void ProjectEdgeOntoEdge(const Kelvo_AVector3* pxEdgeA, const Kelvo_AVector3* pxEdgeB, Kelvo_AVector3& xOutA,
						 Kelvo_AVector3& xOutB);
// The foot of the perpendicular from the vertex on the face's plane, not limited to the outline. A
// face whose first three corners lie in a line leaves the point unchanged.
void ProjectVertexOntoFace(const Kelvo_AVector3& xVertex, const Kelvo_AVector3* pxFace, Kelvo_AVector3& xOut);
// The edge clipped by the face (as clipper) into pxProjectedVerticesEdge and those points' feet on
// the face's plane into pxProjectedVerticesFace: 2 pairs, or 0.
u32 ProjectEdgeOntoFace(const Kelvo_AVector3* pxEdge, const Kelvo_AVector3* pxFace,
						Kelvo_AVector3* pxProjectedVerticesEdge, Kelvo_AVector3* pxProjectedVerticesFace,
						u32 uNumberOfFaceVertices);
// Face B clipped by face A into pxProjectedVerticesFaceB and those corners' feet on A's plane into
// pxProjectedVerticesFaceA: 3 to 8 pairs, or 0.
u32 ProjectFaceOntoFace(const Kelvo_AVector3* pxFaceA, const Kelvo_AVector3* pxFaceB,
						Kelvo_AVector3* pxProjectedVerticesFaceA, Kelvo_AVector3* pxProjectedVerticesFaceB,
						u32 uNumberOfFaceAVertices, u32 uNumberOfFaceBVertices);
