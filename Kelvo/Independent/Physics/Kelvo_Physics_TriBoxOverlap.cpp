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

// The axis (box axis k) x e separates when the triangle's projection lies beyond the box's radius.
bool EdgeAxisSeparates(const float* e, int k, const float (*v)[3], const float* h)
{
	float afBoxAxis[3] = {0.0f, 0.0f, 0.0f};
	afBoxAxis[k] = 1.0f;
	float a[3];
	Cross(afBoxAxis, e, a);
	const float p0 = Dot(a, v[0]), p1 = Dot(a, v[1]), p2 = Dot(a, v[2]);
	const float fMin = std::fmin(p0, std::fmin(p1, p2)), fMax = std::fmax(p0, std::fmax(p1, p2));
	const float fRadius = h[0] * std::fabs(a[0]) + h[1] * std::fabs(a[1]) + h[2] * std::fabs(a[2]);
	return fMin > fRadius || fMax < -fRadius;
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
	for (int i = 0; i < 3; ++i)
		for (int q = 0; q < 3; ++q)
			v[i][q] = aafTriVerts[i][q] - afBoxCentre[q];
	float e[3][3];
	for (int q = 0; q < 3; ++q)
	{
		e[0][q] = v[1][q] - v[0][q];
		e[1][q] = v[2][q] - v[1][q];
		e[2][q] = v[0][q] - v[2][q];
	}
	for (int i = 0; i < 3; ++i)
		for (int k = 0; k < 3; ++k)
			if (EdgeAxisSeparates(e[i], k, v, afBoxHalfSize))
				return 0;
	for (int q = 0; q < 3; ++q)
	{
		const float fMin = std::fmin(v[0][q], std::fmin(v[1][q], v[2][q]));
		const float fMax = std::fmax(v[0][q], std::fmax(v[1][q], v[2][q]));
		if (fMin > afBoxHalfSize[q] || fMax < -afBoxHalfSize[q])
			return 0;
	}
	float afNormal[3];
	Cross(e[0], e[1], afNormal);
	return planeBoxOverlap(afNormal, v[0], afBoxHalfSize);
}
