#include "Kelvo/Independent/Physics/Kelvo_Physics_TriBoxOverlap.h"

#include <cmath>

namespace
{
float Dot(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Cross(const float* a, const float* b, float* pfOut)
{
	pfOut[0] = a[1] * b[2] - a[2] * b[1];
	pfOut[1] = a[2] * b[0] - a[0] * b[2];
	pfOut[2] = a[0] * b[1] - a[1] * b[0];
}

// fmin and fmax (a NaN loses to a number), inline and without branches rather than calls. When every
// corner lies within kfPlainRange of the box centre no projection can be a NaN (no product or sum
// overflows), and the plain minimum and maximum instructions give the same values.
const float kfPlainRange = 1e18f;
template <bool bPlain> float Min(float a, float b)
{
	const float t = b < a ? b : a;
	return bPlain || a == a ? t : b;
}
template <bool bPlain> float Max(float a, float b)
{
	const float t = b > a ? b : a;
	return bPlain || a == a ? t : b;
}

// The axis (box axis k) x e separates when the triangle's projection lies beyond the box's radius. The
// axis has a zero component k, whose products add nothing (at most the sign of a zero, which no
// comparison sees): only the other two components are multiplied, in the same order.
template <bool bPlain, int k> bool EdgeAxisSeparates(const float* e, const float (*v)[3], const float* h)
{
	constexpr int i = (k + 1) % 3, j = (k + 2) % 3;
	// (unit k) x e has component i = -e[j] and component j = e[i].
	const float ai = -e[j], aj = e[i];
	const auto Project = [&](const float* p) { return i < j ? ai * p[i] + aj * p[j] : aj * p[j] + ai * p[i]; };
	const float p0 = Project(v[0]), p1 = Project(v[1]), p2 = Project(v[2]);
	const float fMin = Min<bPlain>(p0, Min<bPlain>(p1, p2)), fMax = Max<bPlain>(p0, Max<bPlain>(p1, p2));
	const float fRadius = i < j ? h[i] * std::fabs(ai) + h[j] * std::fabs(aj) : h[j] * std::fabs(aj) + h[i] * std::fabs(ai);
	return fMin > fRadius || fMax < -fRadius;
}

bool Inside(const float* p, const float* h)
{
	return std::fabs(p[0]) <= h[0] && std::fabs(p[1]) <= h[1] && std::fabs(p[2]) <= h[2];
}

// The tests on the corners taken relative to the box centre: the box's axes first (the cheapest, and
// the ones that part most of the triangles a box is tested against), then the triangle's plane, then
// the nine edge axes; the answer does not depend on the order.
//
// A corner inside the box (faces included) lies within every projection's bounds, and rounding cannot
// carry it out: a product or sum of values no larger in size rounds to no larger a value, so that the
// corner's projection never exceeds the box's radius along any axis. The box's axes and the edge axes
// then cannot part them, and only the plane is tested (the normal is a number in the plain range).
template <bool bPlain> int Overlap(const float (*v)[3], const float* h)
{
	if (bPlain && (Inside(v[0], h) || Inside(v[1], h) || Inside(v[2], h)))
	{
		float e0[3], e1[3], afNormal[3];
		for (int q = 0; q < 3; ++q)
		{
			e0[q] = v[1][q] - v[0][q];
			e1[q] = v[2][q] - v[1][q];
		}
		Cross(e0, e1, afNormal);
		return planeBoxOverlap(afNormal, v[0], h);
	}
	for (int q = 0; q < 3; ++q)
	{
		const float fMin = Min<bPlain>(v[0][q], Min<bPlain>(v[1][q], v[2][q]));
		const float fMax = Max<bPlain>(v[0][q], Max<bPlain>(v[1][q], v[2][q]));
		if (fMin > h[q] || fMax < -h[q])
			return 0;
	}
	float e[3][3];
	for (int q = 0; q < 3; ++q)
	{
		e[0][q] = v[1][q] - v[0][q];
		e[1][q] = v[2][q] - v[1][q];
		e[2][q] = v[0][q] - v[2][q];
	}
	float afNormal[3];
	Cross(e[0], e[1], afNormal);
	if (!planeBoxOverlap(afNormal, v[0], h))
		return 0;
	for (int i = 0; i < 3; ++i)
		if (EdgeAxisSeparates<bPlain, 0>(e[i], v, h) || EdgeAxisSeparates<bPlain, 1>(e[i], v, h) ||
			EdgeAxisSeparates<bPlain, 2>(e[i], v, h))
			return 0;
	return 1;
}
} // namespace

int planeBoxOverlap(const float afNormal[3], const float afVert[3], const float afMaxBox[3])
{
	float afMin[3], afMax[3];
	for (int q = 0; q < 3; ++q)
	{
		const float v = afVert[q];
		afMin[q] = afNormal[q] > 0.0f ? -afMaxBox[q] - v : afMaxBox[q] - v;
		afMax[q] = afNormal[q] > 0.0f ? afMaxBox[q] - v : -afMaxBox[q] - v;
	}
	if (Dot(afNormal, afMin) > 0.0f)
		return 0;
	return Dot(afNormal, afMax) >= 0.0f ? 1 : 0;
}

#ifdef __SSE2__
namespace
{
// A vector's components i = k + 1 and j = k + 2 (mod 3) in lane k: (y, z, x) and (z, x, y).
__m128 ComponentsI(__m128 p) { return _mm_shuffle_ps(p, p, _MM_SHUFFLE(3, 0, 2, 1)); }
__m128 ComponentsJ(__m128 p) { return _mm_shuffle_ps(p, p, _MM_SHUFFLE(3, 1, 0, 2)); }

// Cross's components, each the same two products and difference.
__m128 CrossInLanes(__m128 a, __m128 b)
{
	return _mm_sub_ps(_mm_mul_ps(ComponentsI(a), ComponentsJ(b)), _mm_mul_ps(ComponentsJ(a), ComponentsI(b)));
}

// Dot's sum of the first three lanes' products, in its order.
float SumOfThree(__m128 p)
{
	return _mm_cvtss_f32(_mm_add_ss(_mm_add_ss(p, _mm_shuffle_ps(p, p, 1)), _mm_shuffle_ps(p, p, 2)));
}

// planeBoxOverlap with the normal, the corner and the half size in lanes.
bool PlaneMeetsBox(__m128 n, __m128 v, __m128 h, __m128 xSign)
{
	const __m128 xAbove = _mm_cmpgt_ps(n, _mm_setzero_ps());
	const __m128 xLow = _mm_sub_ps(_mm_xor_ps(h, xSign), v), xHigh = _mm_sub_ps(h, v);
	const __m128 xMin = _mm_or_ps(_mm_and_ps(xAbove, xLow), _mm_andnot_ps(xAbove, xHigh));
	const __m128 xMax = _mm_or_ps(_mm_and_ps(xAbove, xHigh), _mm_andnot_ps(xAbove, xLow));
	return !(SumOfThree(_mm_mul_ps(n, xMin)) > 0.0f) & (SumOfThree(_mm_mul_ps(n, xMax)) >= 0.0f);
}

// The nine edge axes, a row of lanes for each triangle edge e: lane k holds the axis (box axis k) x e,
// whose components i and j are -e[j] and e[i]. Each lane makes EdgeAxisSeparates' projections and
// radius with the same products and sums (a sum's two terms give the same value in either order) and
// its bounds, which are only compared; the fourth lane is zeros, which part nothing.
bool AnyEdgeAxisSeparates(const __m128 (&e)[3], const __m128 (&v)[3], __m128 h, __m128 xSign)
{
	const __m128 hI = ComponentsI(h), hJ = ComponentsJ(h);
	__m128 axI[3], axJ[3];
	for (int i = 0; i < 3; ++i)
		axI[i] = ComponentsI(v[i]), axJ[i] = ComponentsJ(v[i]);
	__m128 xParts = _mm_setzero_ps();
	for (const __m128 x : e)
	{
		const __m128 ai = _mm_xor_ps(ComponentsJ(x), xSign), aj = ComponentsI(x);
		const __m128 p0 = _mm_add_ps(_mm_mul_ps(ai, axI[0]), _mm_mul_ps(aj, axJ[0]));
		const __m128 p1 = _mm_add_ps(_mm_mul_ps(ai, axI[1]), _mm_mul_ps(aj, axJ[1]));
		const __m128 p2 = _mm_add_ps(_mm_mul_ps(ai, axI[2]), _mm_mul_ps(aj, axJ[2]));
		const __m128 fMin = _mm_min_ps(p0, _mm_min_ps(p1, p2)), fMax = _mm_max_ps(p0, _mm_max_ps(p1, p2));
		const __m128 fRadius = _mm_add_ps(_mm_mul_ps(hI, _mm_andnot_ps(xSign, ai)), _mm_mul_ps(hJ, _mm_andnot_ps(xSign, aj)));
		xParts = _mm_or_ps(xParts, _mm_or_ps(_mm_cmpgt_ps(fMin, fRadius), _mm_cmplt_ps(fMax, _mm_xor_ps(fRadius, xSign))));
	}
	return _mm_movemask_ps(xParts) != 0;
}
} // namespace

// Corners in the plain range take every test at once, joined without a branch: which test parts a
// triangle from a box is hard to foresee. A corner inside the box needs no shortcut here: the box's
// axes and the edge axes cannot part it (see Overlap), so the plane alone decides, as there. Other
// corners go to the tests one by one with the same values.
int triBoxOverlapInLanes(__m128 xBoxCentre, __m128 xBoxHalfSize, __m128 a, __m128 b, __m128 c)
{
	const __m128 xSign = _mm_set1_ps(-0.0f), xRange = _mm_set1_ps(kfPlainRange);
	const __m128 v[3] = {_mm_sub_ps(a, xBoxCentre), _mm_sub_ps(b, xBoxCentre), _mm_sub_ps(c, xBoxCentre)};
	const __m128 xPlain = _mm_and_ps(_mm_cmple_ps(_mm_andnot_ps(xSign, v[0]), xRange),
									 _mm_and_ps(_mm_cmple_ps(_mm_andnot_ps(xSign, v[1]), xRange),
												_mm_cmple_ps(_mm_andnot_ps(xSign, v[2]), xRange)));
	if ((_mm_movemask_ps(xPlain) & 7) != 7)
	{
		float aafV[3][4], afH[4];
		for (int i = 0; i < 3; ++i)
			_mm_storeu_ps(aafV[i], v[i]);
		_mm_storeu_ps(afH, xBoxHalfSize);
		const float aafTri[3][3] = {{aafV[0][0], aafV[0][1], aafV[0][2]},
									{aafV[1][0], aafV[1][1], aafV[1][2]},
									{aafV[2][0], aafV[2][1], aafV[2][2]}};
		return Overlap<false>(aafTri, afH);
	}
	const __m128 h = xBoxHalfSize;
	const __m128 fMin = _mm_min_ps(v[0], _mm_min_ps(v[1], v[2])), fMax = _mm_max_ps(v[0], _mm_max_ps(v[1], v[2]));
	const __m128 xBoxParts = _mm_or_ps(_mm_cmpgt_ps(fMin, h), _mm_cmplt_ps(fMax, _mm_xor_ps(h, xSign)));
	const __m128 e[3] = {_mm_sub_ps(v[1], v[0]), _mm_sub_ps(v[2], v[1]), _mm_sub_ps(v[0], v[2])};
	const bool bPlane = PlaneMeetsBox(CrossInLanes(e[0], e[1]), v[0], h, xSign);
	return (_mm_movemask_ps(xBoxParts) == 0) & bPlane & !AnyEdgeAxisSeparates(e, v, h, xSign);
}
#endif

int triBoxOverlap(const float afBoxCentre[3], const float afBoxHalfSize[3], const float aafTriVerts[3][3])
{
	float v[3][3];
	bool bPlain = true;
	for (int i = 0; i < 3; ++i)
		for (int q = 0; q < 3; ++q)
		{
			v[i][q] = aafTriVerts[i][q] - afBoxCentre[q];
			bPlain = bPlain && std::fabs(v[i][q]) <= kfPlainRange;
		}
	return bPlain ? Overlap<true>(v, afBoxHalfSize) : Overlap<false>(v, afBoxHalfSize);
}
