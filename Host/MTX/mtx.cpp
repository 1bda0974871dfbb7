/*
 * Builds, combines and applies 3x4 affine matrices and 4x4 projections, keeping no state between
 * calls. The fourth row that a Mtx lacks is taken as 0, 0, 0, 1. Concatenation, transposition and
 * inversion finish their result in a local matrix before MTXCopy hands it over, so the output may
 * overlay an input. MTXLookAt draws on the vector helpers for its axes.
 */
#include "Host/MTX/mtx.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr f32 kfPi = 3.14159265358979323846f;

Vec Cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
f32 Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The last column is minus the eye's distance along the axis, so the eye itself maps to 0.
void SetRow(Mtx m, u32 r, const Vec& xAxis, const Vec& xEye)
{
	m[r][0] = xAxis.x;
	m[r][1] = xAxis.y;
	m[r][2] = xAxis.z;
	m[r][3] = -Dot(xAxis, xEye);
}
} // namespace

void MTXIdentity(Mtx m)
{
	// Inside the function m is a pointer, so the size must come from the type, not from sizeof(m).
	std::memset(m, 0, sizeof(Mtx));
	m[0][0] = m[1][1] = m[2][2] = 1.0f;
}

void MTXCopy(const Mtx src, Mtx dst)
{
	if (src != dst)
		std::memmove(dst, src, sizeof(Mtx));
}

void MTXConcat(const Mtx a, const Mtx b, Mtx ab)
{
	Mtx t;
	for (u32 r = 0; r < 3; ++r)
	{
		for (u32 c = 0; c < 4; ++c)
			t[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c];
		// The loop has only turned b's translation by a; a's own is added here.
		t[r][3] += a[r][3];
	}
	MTXCopy(t, ab);
}

void MTXTranspose(const Mtx src, Mtx xpose)
{
	Mtx t;
	for (u32 r = 0; r < 3; ++r)
	{
		for (u32 c = 0; c < 3; ++c)
			t[r][c] = src[c][r];
		t[r][3] = 0.0f;
	}
	MTXCopy(t, xpose);
}

u32 MTXInverse(const Mtx src, Mtx inv)
{
	// Cofactors of the first row, used for the determinant and again as the inverse's first
	// column.
	const f32 c00 = src[1][1] * src[2][2] - src[1][2] * src[2][1];
	const f32 c01 = src[1][2] * src[2][0] - src[1][0] * src[2][2];
	const f32 c02 = src[1][0] * src[2][1] - src[1][1] * src[2][0];
	const f32 fDet = src[0][0] * c00 + src[0][1] * c01 + src[0][2] * c02;
	if (fDet == 0.0f)
		return 0;
	const f32 fInv = 1.0f / fDet;
	Mtx t;
	t[0][0] = c00 * fInv;
	t[1][0] = c01 * fInv;
	t[2][0] = c02 * fInv;
	t[0][1] = (src[0][2] * src[2][1] - src[0][1] * src[2][2]) * fInv;
	t[1][1] = (src[0][0] * src[2][2] - src[0][2] * src[2][0]) * fInv;
	t[2][1] = (src[0][1] * src[2][0] - src[0][0] * src[2][1]) * fInv;
	t[0][2] = (src[0][1] * src[1][2] - src[0][2] * src[1][1]) * fInv;
	t[1][2] = (src[0][2] * src[1][0] - src[0][0] * src[1][2]) * fInv;
	t[2][2] = (src[0][0] * src[1][1] - src[0][1] * src[1][0]) * fInv;
	// The translation is undone after the 3x3 part: scale 2 with translation 6 inverts to scale
	// 0.5 with translation -3.
	for (u32 r = 0; r < 3; ++r)
		t[r][3] = -(t[r][0] * src[0][3] + t[r][1] * src[1][3] + t[r][2] * src[2][3]);
	MTXCopy(t, inv);
	return 1;
}

void MTXTrans(Mtx m, f32 fX, f32 fY, f32 fZ)
{
	MTXIdentity(m);
	m[0][3] = fX;
	m[1][3] = fY;
	m[2][3] = fZ;
}

void MTXScale(Mtx m, f32 fX, f32 fY, f32 fZ)
{
	std::memset(m, 0, sizeof(Mtx));
	m[0][0] = fX;
	m[1][1] = fY;
	m[2][2] = fZ;
}

void MTXLookAt(Mtx m, const Vec* pxCamPos, const Vec* pxCamUp, const Vec* pxTarget)
{
	// Points from the target back to the eye, which puts the view along -z.
	Vec xLook{pxCamPos->x - pxTarget->x, pxCamPos->y - pxTarget->y, pxCamPos->z - pxTarget->z};
	VECNormalize(&xLook, &xLook);
	Vec xRight = Cross(*pxCamUp, xLook);
	VECNormalize(&xRight, &xRight);
	// Already unit length, being the cross product of two perpendicular unit vectors.
	const Vec xUp = Cross(xLook, xRight);
	SetRow(m, 0, xRight, *pxCamPos);
	SetRow(m, 1, xUp, *pxCamPos);
	SetRow(m, 2, xLook, *pxCamPos);
}

void MTXMultVec(const Mtx m, const Vec* pxSrc, Vec* pxDst)
{
	// Copied first, since pxDst may be pxSrc.
	const Vec v = *pxSrc;
	pxDst->x = m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3];
	pxDst->y = m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3];
	pxDst->z = m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3];
}

void MTXMultVecSR(const Mtx m, const Vec* pxSrc, Vec* pxDst)
{
	const Vec v = *pxSrc;
	pxDst->x = m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z;
	pxDst->y = m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z;
	pxDst->z = m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z;
}

void MTXPerspective(Mtx44 m, f32 fFovY, f32 fAspect, f32 fN, f32 fF)
{
	const f32 fCot = 1.0f / std::tan(fFovY * 0.5f * kfPi / 180.0f);
	std::memset(m, 0, sizeof(Mtx44));
	m[0][0] = fCot / fAspect;
	m[1][1] = fCot;
	// With fN 1 and fF 11 these are -0.1 and -1.1: z = -1 gives -1 with w = 1, z = -11 gives 0.
	m[2][2] = -fN / (fF - fN);
	m[2][3] = -(fF * fN) / (fF - fN);
	m[3][2] = -1.0f;
}

void MTXOrtho(Mtx44 m, f32 fT, f32 fB, f32 fL, f32 fR, f32 fN, f32 fF)
{
	std::memset(m, 0, sizeof(Mtx44));
	// With fL 0 and fR 640, x = 0 lands on -1 and x = 640 on 1.
	m[0][0] = 2.0f / (fR - fL);
	m[0][3] = -(fR + fL) / (fR - fL);
	m[1][1] = 2.0f / (fT - fB);
	m[1][3] = -(fT + fB) / (fT - fB);
	m[2][2] = -1.0f / (fF - fN);
	m[2][3] = -fF / (fF - fN);
	m[3][3] = 1.0f;
}

f32 VECMag(const Vec* pxSrc) { return std::sqrt(Dot(*pxSrc, *pxSrc)); }

void VECNormalize(const Vec* pxSrc, Vec* pxDst)
{
	const f32 fMag = VECMag(pxSrc);
	if (fMag == 0.0f)
	{
		*pxDst = *pxSrc;
		return;
	}
	const f32 fInv = 1.0f / fMag;
	*pxDst = Vec{pxSrc->x * fInv, pxSrc->y * fInv, pxSrc->z * fInv};
}
