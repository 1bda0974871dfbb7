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
