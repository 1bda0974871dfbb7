#pragma once
#ifdef __SSE2__
#include <xmmintrin.h>
#endif
// Whether a triangle and an axis-aligned box overlap: the separating-axis test of T. Akenine-Moller
// (the nine axes of the triangle's edges crossed with the box's axes, the box's axes against the
// triangle's extent, and the triangle's plane), the cheapest tests first. Touching counts as
// overlapping.
// Returns 1 on overlap, 0 otherwise. Used by the static world's cache fill and its face tests.

// The box centre, the box's half size, the triangle's three corners.
int triBoxOverlap(const float afBoxCentre[3], const float afBoxHalfSize[3], const float aafTriVerts[3][3]);
// Whether the plane through afVert with normal afNormal meets the box of half size afMaxBox about the
// origin.
int planeBoxOverlap(const float afNormal[3], const float afVert[3], const float afMaxBox[3]);
#ifdef __SSE2__
// triBoxOverlap with the box's centre and half size and the triangle's corners each in lanes
// (x, y, z, 0): the same answers.
int triBoxOverlapInLanes(__m128 xBoxCentre, __m128 xBoxHalfSize, __m128 a, __m128 b, __m128 c);
#endif
