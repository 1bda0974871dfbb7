// The separating-axis box tests: box against box and box against triangle, swept and static, and
// the box against a sphere.
#include "Kelvo/Independent/Physics/Kelvo_Physics_CCD.h"

#include <cassert>

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_OBB.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Tri.h"

namespace
{
// An axis shorter than this (squared, before scaling) gives neither separation nor time bounds.
const f32 kfMinAxisLengthSquared = 0.001f;
const f32 kfStartOfWindow = -0.0001f;
const f32 kfParallelMotion = 1e-7f;

// Turns the axis to point from the other shape towards box A (r runs from A's centre to the other
// shape's reference point) and scales it to unit length; false, leaving it as it was, when too short.
bool PrepareAxis(Kelvo_AVector3& n, const Kelvo_AVector3& r)
{
	if (n.MagnitudeSquared() < kfMinAxisLengthSquared)
		return false;
	if (n * r > 0.0f)
		n = -n;
	n.Normalise();
	return true;
}

f32 BoxHalfWidth(const Kelvo_OBB& xBox, const Kelvo_AVector3& n)
{
	const Kelvo_AMatrix3x3& M = xBox.m_xOrientation;
	return xBox.m_xHalfExtents.m_fX * Kelvo_Maths::Abs(n * M.m_xCol1) +
		   xBox.m_xHalfExtents.m_fY * Kelvo_Maths::Abs(n * M.m_xCol2) +
		   xBox.m_xHalfExtents.m_fZ * Kelvo_Maths::Abs(n * M.m_xCol3);
}

// The interval of the pair along n: the shapes overlap along n exactly when lo <= 0 <= hi.
class PairInterval
{
public:
	f32 m_fLo, m_fHi;

	PairInterval(f32 cA, f32 wA, f32 cB, f32 wB) : m_fLo((cA - cB) - wA - wB), m_fHi((cA - cB) + wA + wB) {}
	bool Separated() const { return m_fLo > 0.0f || m_fHi < 0.0f; }
};

PairInterval BoxVsBox(const Kelvo_OBB& xA, const Kelvo_OBB& xB, const Kelvo_AVector3& n)
{
	return PairInterval(n * xA.m_xCentre, BoxHalfWidth(xA, n), n * xB.m_xCentre, BoxHalfWidth(xB, n));
}

PairInterval BoxVsTri(const Kelvo_OBB& xBox, const Kelvo_Physics_Tri& xTri, const Kelvo_AVector3& n)
{
	const f32 f0 = n * xTri.m_xV[0], f1 = n * xTri.m_xV[1], f2 = n * xTri.m_xV[2];
	const f32 fLo = Kelvo_Maths::Min(f0, Kelvo_Maths::Min(f1, f2));
	const f32 fHi = Kelvo_Maths::Max(f0, Kelvo_Maths::Max(f1, f2));
	const f32 cB = (fLo + fHi) * 0.5f;
	return PairInterval(n * xBox.m_xCentre, BoxHalfWidth(xBox, n), cB, fHi - cB);
}

// The 15 axes of two boxes: Ai x Bj (A1xB1, A1xB2, ... A3xB3), then A's axes, then B's.
void BoxBoxAxes(const Kelvo_OBB& xA, const Kelvo_OBB& xB, Kelvo_AVector3* pxAxes)
{
	const Kelvo_AVector3* pxA = &xA.m_xOrientation.m_xCol1;
	const Kelvo_AVector3* pxB = &xB.m_xOrientation.m_xCol1;
	const Kelvo_AVector3 axA[3] = {pxA[0], pxA[1], pxA[2]}, axB[3] = {pxB[0], pxB[1], pxB[2]};
	for (u32 i = 0; i < 3; ++i)
		for (u32 j = 0; j < 3; ++j)
			pxAxes[i * 3 + j] = axA[i] ^ axB[j];
	for (u32 i = 0; i < 3; ++i)
	{
		pxAxes[9 + i] = axA[i];
		pxAxes[12 + i] = axB[i];
	}
}

// The 13 axes of a box and a triangle: Ai x Ej with the edges E0 = V1 - V0, E1 = V2 - V1,
// E2 = V0 - V2, then the box's axes, then the face normal.
void BoxTriAxes(const Kelvo_OBB& xBox, const Kelvo_Physics_Tri& xTri, Kelvo_AVector3* pxAxes)
{
	const Kelvo_AVector3 axA[3] = {xBox.m_xOrientation.m_xCol1, xBox.m_xOrientation.m_xCol2,
								   xBox.m_xOrientation.m_xCol3};
	const Kelvo_AVector3 axE[3] = {xTri.m_xV[1] - xTri.m_xV[0], xTri.m_xV[2] - xTri.m_xV[1],
								   xTri.m_xV[0] - xTri.m_xV[2]};
	for (u32 i = 0; i < 3; ++i)
		for (u32 j = 0; j < 3; ++j)
			pxAxes[i * 3 + j] = axA[i] ^ axE[j];
	for (u32 i = 0; i < 3; ++i)
		pxAxes[9 + i] = axA[i];
	pxAxes[12] = xTri.GetFaceNormal();
}

Kelvo_AVector3 TriCentroid(const Kelvo_Physics_Tri& xTri)
{
	return (xTri.m_xV[0] + xTri.m_xV[1] + xTri.m_xV[2]) * (1.0f / 3.0f);
}

// The window of times at which the shapes overlap along every axis seen so far, and the axis that
// opened it last (the latest entry; ties keep the axis visited first).
class SweptWindow
{
public:
	f32 m_fEnter = kfStartOfWindow;
	f32 m_fLeave = 1.0f;
	s32 m_iBestAxis = -1;

	// False when the shapes stay apart along this axis for the whole step or the window closes.
	bool Apply(const PairInterval& xInterval, f32 v, s32 iAxis)
	{
		if (xInterval.m_fLo + Kelvo_Maths::Min(0.0f, v) > 0.0f || xInterval.m_fHi + Kelvo_Maths::Max(0.0f, v) < 0.0f)
			return false;
		if (Kelvo_Maths::Abs(v) <= kfParallelMotion)
			return true;
		const f32 t1 = -xInterval.m_fHi / v, t2 = -xInterval.m_fLo / v;
		const f32 fEnter = Kelvo_Maths::Min(t1, t2), fLeave = Kelvo_Maths::Max(t1, t2);
		if (fEnter > m_fEnter)
		{
			m_fEnter = fEnter;
			m_iBestAxis = iAxis;
		}
		m_fLeave = Kelvo_Maths::Min(m_fLeave, fLeave);
		return m_fLeave >= m_fEnter;
	}
};
} // namespace

bool Kelvo_Physics_CCD::FindTimeOfIntersection_SweptOBBVsOBB(const Kelvo_OBB& xA, const Kelvo_OBB& xB,
															 const Kelvo_AVector3& d, f32& fTime,
															 Kelvo_AVector3& xNormal, bool bIgnoreInitialOverlap)
{
	Kelvo_AVector3 axAxes[kuBoxBoxAxes];
	BoxBoxAxes(xA, xB, axAxes);
	const Kelvo_AVector3 r = xB.m_xCentre - xA.m_xCentre;
	SweptWindow xWindow;
	for (u32 i = 0; i < kuBoxBoxAxes; ++i)
	{
		Kelvo_AVector3& n = axAxes[i];
		if (PrepareAxis(n, r) && !xWindow.Apply(BoxVsBox(xA, xB, n), n * d, s32(i)))
			return false;
	}
	if (xWindow.m_iBestAxis >= 0)
	{
		if (!(xWindow.m_fEnter < fTime))
			return false;
		fTime = xWindow.m_fEnter;
		xNormal = axAxes[xWindow.m_iBestAxis];
		return true;
	}
	if (bIgnoreInitialOverlap)
		return false;
	fTime = 0.0f;
	xNormal = -d;
	xNormal.Normalise();
	return true;
}

f32 Kelvo_Physics_CCD::FindTimeOfIntersection_SweptOBBVsTri(const Kelvo_OBB& xBox, const Kelvo_AVector3& d,
															 const Kelvo_Physics_Tri& xTri, Kelvo_AVector3& xNormal,
															 u32& uLastSeparatingAxis, bool& bHitEdge,
															 bool bFrontFacesOnly)
{
	bHitEdge = false;
	if (bFrontFacesOnly && xTri.GetFaceNormal() * d >= 0.0f)
		return kfNoHit;
	assert(uLastSeparatingAxis < kuBoxTriAxes);
	const u32 uStart = uLastSeparatingAxis < kuBoxTriAxes ? uLastSeparatingAxis : 0;
	Kelvo_AVector3 axAxes[kuBoxTriAxes];
	BoxTriAxes(xBox, xTri, axAxes);
	const Kelvo_AVector3 r = TriCentroid(xTri) - xBox.m_xCentre;
	SweptWindow xWindow;
	for (u32 k = 0; k < kuBoxTriAxes; ++k)
	{
		u32 i = uStart + k;
		if (i >= kuBoxTriAxes)
			i -= kuBoxTriAxes;
		Kelvo_AVector3& n = axAxes[i];
		if (!PrepareAxis(n, r))
			continue;
		if (!xWindow.Apply(BoxVsTri(xBox, xTri, n), n * d, s32(i)) || xWindow.m_fLeave <= 0.0f)
		{
			uLastSeparatingAxis = i;
			return kfNoHit;
		}
	}
	if (xWindow.m_iBestAxis < 0)
		return kfStartsInside;
	xNormal = axAxes[xWindow.m_iBestAxis];
	xNormal.Normalise();
	if (xWindow.m_fEnter >= 1.0f)
		return kfNoHit;
	if (xWindow.m_fEnter < 0.0f)
		return 0.0f;
	// A skipped face axis is still the raw short normal here, so the hit counts as an edge's.
	bHitEdge = axAxes[kuBoxTriAxes - 1] * xNormal < 0.999f;
	return xWindow.m_fEnter;
}

bool Kelvo_Physics_CCD::DoesOBBIntersectTri(const Kelvo_OBB& xBox, const Kelvo_Physics_Tri& xTri, f32& fPenetration,
											Kelvo_AVector3& xNormal)
{
	Kelvo_AVector3 axAxes[kuBoxTriAxes];
	BoxTriAxes(xBox, xTri, axAxes);
	const Kelvo_AVector3 r = TriCentroid(xTri) - xBox.m_xCentre;
	f32 fBest = 1e30f;
	s32 iBest = -1;
	for (u32 i = 0; i < kuBoxTriAxes; ++i)
	{
		if (!PrepareAxis(axAxes[i], r))
			continue;
		const PairInterval xInterval = BoxVsTri(xBox, xTri, axAxes[i]);
		if (xInterval.Separated())
			return false;
		// The shorter of the two overlaps; never negative once the axis does not separate.
		const f32 fSeparation = Kelvo_Maths::Min(xInterval.m_fHi, -xInterval.m_fLo);
		if (fSeparation >= 0.0f && fSeparation < fBest)
		{
			fBest = fSeparation;
			iBest = s32(i);
		}
	}
	if (iBest < 0)
		return false;
	fPenetration = fBest;
	xNormal = axAxes[iBest];
	return true;
}

namespace
{
// The box axis (0, 1, 2) through whose face a centre inside the box leaves soonest, from the
// distances to the nearest face along each axis; ties go to the later axis.
u32 NearestFaceAxis(f32 fx, f32 fy, f32 fz)
{
	if (fx < fy)
		return fx < fz ? 0 : 2;
	return fy < fz ? 1 : 2;
}
} // namespace

bool Kelvo_Physics_CCD::DoesOBBIntersectSphere(const Kelvo_OBB& xBox, const Kelvo_AVector3& xSphereCentre,
											   f32 fSphereRadius, f32& fPenetration, Kelvo_AVector3& xNormal)
{
	const Kelvo_AVector3& h = xBox.m_xHalfExtents;
	const Kelvo_AVector3 p = xBox.m_xOrientation.ApplyTranspose(xSphereCentre - xBox.m_xCentre);
	const Kelvo_AVector3 q(Kelvo_Maths::ClampToRange(p.m_fX, -h.m_fX, h.m_fX),
						   Kelvo_Maths::ClampToRange(p.m_fY, -h.m_fY, h.m_fY),
						   Kelvo_Maths::ClampToRange(p.m_fZ, -h.m_fZ, h.m_fZ));
	Kelvo_AVector3 D = q - p;
	const f32 fDistanceSquared = D.MagnitudeSquared();
	if (fDistanceSquared > fSphereRadius * fSphereRadius)
		return false;
	Kelvo_AVector3 n;
	if (fDistanceSquared > 0.0f)
	{
		fPenetration = fSphereRadius - D.NormaliseReturningMagnitude();
		n = D;
	}
	else
	{
		const f32 afP[3] = {p.m_fX, p.m_fY, p.m_fZ};
		const f32 afFace[3] = {h.m_fX - Kelvo_Maths::Abs(p.m_fX), h.m_fY - Kelvo_Maths::Abs(p.m_fY),
							   h.m_fZ - Kelvo_Maths::Abs(p.m_fZ)};
		const u32 uAxis = NearestFaceAxis(afFace[0], afFace[1], afFace[2]);
		// A centre on the middle plane has no side to leave by; a zero normal would push nothing, so
		// it leaves by the positive side.
		const f32 fSign = afP[uAxis] == 0.0f ? 1.0f : -Kelvo_Maths::Sign(afP[uAxis]);
		f32 afN[3] = {0.0f, 0.0f, 0.0f};
		afN[uAxis] = fSign;
		n.Set(afN[0], afN[1], afN[2]);
		fPenetration = fSphereRadius + afFace[uAxis];
	}
	xNormal = n * xBox.m_xOrientation;
	return true;
}
