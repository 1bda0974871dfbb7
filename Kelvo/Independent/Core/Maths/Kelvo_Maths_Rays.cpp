/*
 * Tests a ray against a sphere and against an axis-aligned box. The sphere test works from squared
 * distances and takes a root only when the caller wants the hit distance. The box test finds where
 * the ray enters each slab it starts outside of, takes the latest entry and checks that point
 * against the other two axes. Output pointers may be null, and a miss writes to none of them.
 */
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"

// beta must be unit length, since d is used as a distance along the ray.
bool Kelvo_Maths::RayIntersectsSphere(const Kelvo_Vector_3& alpha, const Kelvo_Vector_3& beta,
									  const Kelvo_Vector_3& xCentre, f32 fRadius, f32* pfFirstIntersectDist,
									  bool bTreatAsHollow)
{
	const Kelvo_Vector_3 l = xCentre - alpha;
	const f32 d = l * beta;
	const f32 fL2 = l * l;
	const f32 fR2 = fRadius * fRadius;
	if (d < 0.0f && fL2 > fR2)
		return false;
	// Pythagoras gives the squared distance from the centre to the ray's line.
	const f32 fM2 = fL2 - d * d;
	if (fM2 > fR2)
		return false;
	if (!pfFirstIntersectDist)
		return true;
	const f32 q = Sqrt(fR2 - fM2);
	// From 5 away, straight at a radius of 2, d = 5 and q = 2 give 3. An origin on the surface
	// counts as inside.
	if (fL2 > fR2)
		*pfFirstIntersectDist = d - q;
	else
		*pfFirstIntersectDist = bTreatAsHollow ? d + q : 0.0f;
	return true;
}

namespace
{
// The entry parameter of the ray on each axis whose slab it starts outside of (-1 for the others),
// with the plane it enters by. False when the ray starts outside a slab and runs away from it or
// along it.
bool SlabCandidates(const f32 (&o)[3], const f32 (&d)[3], const Kelvo_Bounding_Box& xBox, f32 (&afCandidate)[3],
					f32 (&afPlane)[3], bool& rbInside)
{
	rbInside = true;
	for (int i = 0; i < 3; i++)
	{
		const f32 fMin = xBox.m_fElement[2 * i], fMax = xBox.m_fElement[2 * i + 1];
		afCandidate[i] = -1.0f;
		if (o[i] < fMin)
		{
			rbInside = false;
			// The threshold also keeps the division below away from zero.
			if (d[i] <= 1e-30f)
				return false;
			afPlane[i] = fMin;
			afCandidate[i] = (fMin - o[i]) / d[i];
		}
		else if (o[i] > fMax)
		{
			rbInside = false;
			if (d[i] >= -1e-30f)
				return false;
			afPlane[i] = fMax;
			afCandidate[i] = (fMax - o[i]) / d[i];
		}
	}
	return true;
}

void ReportInside(const Kelvo_Vector_3& xOrigin, const Kelvo_Vector_3& xDirection, f32* pfDistance,
				  Kelvo_Vector_3* pxIntersection, bool* pbInside, Kelvo_Vector_3* pxNormal)
{
	if (pfDistance)
		*pfDistance = 0.0f;
	if (pxIntersection)
		*pxIntersection = xOrigin;
	if (pbInside)
		*pbInside = true;
	if (pxNormal)
		*pxNormal = -xDirection;
}
} // namespace

bool Kelvo_Maths::RayIntersectsBoundingBox(const Kelvo_Vector_3& xOrigin, const Kelvo_Vector_3& xDirection,
										   const Kelvo_Bounding_Box& xBox, f32* pfDistance,
										   Kelvo_Vector_3* pxIntersection, bool* pbInside, Kelvo_Vector_3* pxNormal)
{
	const f32 o[3] = {xOrigin.x, xOrigin.y, xOrigin.z};
	const f32 d[3] = {xDirection.x, xDirection.y, xDirection.z};
	f32 afCandidate[3], afPlane[3] = {0.0f, 0.0f, 0.0f};
	bool bInside;
	if (!SlabCandidates(o, d, xBox, afCandidate, afPlane, bInside))
		return false;
	if (bInside)
	{
		ReportInside(xOrigin, xDirection, pfDistance, pxIntersection, pbInside, pxNormal);
		return true;
	}
	// The entry plane is the last slab entered; ties keep the earlier axis.
	int iAxis = 0;
	if (afCandidate[1] > afCandidate[iAxis])
		iAxis = 1;
	if (afCandidate[2] > afCandidate[iAxis])
		iAxis = 2;
	// For a box from 0 to 1 on each axis, origin (-1, -3, 0.5) and direction (1, 1, 0) give
	// candidates 1, 3 and -1. So t = 3 on Y, where x = 2 lies outside: a miss.
	const f32 t = afCandidate[iAxis];
	f32 afPoint[3];
	for (int i = 0; i < 3; i++)
	{
		// The entry axis takes the plane's own coordinate, so rounding cannot move the point off
		// the face.
		afPoint[i] = i == iAxis ? afPlane[i] : o[i] + t * d[i];
		if (i != iAxis && (afPoint[i] < xBox.m_fElement[2 * i] || afPoint[i] > xBox.m_fElement[2 * i + 1]))
			return false;
	}
	if (pfDistance)
		*pfDistance = t;
	if (pxIntersection)
		pxIntersection->Set(afPoint[0], afPoint[1], afPoint[2]);
	if (pbInside)
		*pbInside = false;
	if (pxNormal)
	{
		f32 afNormal[3] = {0.0f, 0.0f, 0.0f};
		afNormal[iAxis] = d[iAxis] > 0.0f ? -1.0f : 1.0f;
		pxNormal->Set(afNormal[0], afNormal[1], afNormal[2]);
	}
	return true;
}
