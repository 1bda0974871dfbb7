// The geometric primitives of the physics system: plain single-precision arithmetic.
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

namespace
{
// Motions shorter than this (squared, scaled) are treated as no motion by the sphere sweeps.
const f32 kfSweepEpsilon = 0.000001f;

// The roots of a x^2 + b x + c, smaller first; false when a is too small or there is none.
bool SolveQuadratic(f32 a, f32 b, f32 c, f32& rfSmaller, f32& rfLarger)
{
	const f32 fDiscriminant = b * b - 4.0f * a * c;
	// For a point sweep a is the squared motion, so motions shorter than 0.001 stop here, before
	// the division by 2a.
	if (Kelvo_Maths::Abs(a) < kfSweepEpsilon || fDiscriminant < 0.0f)
		return false;
	const f32 fRoot = Kelvo_Maths::Sqrt(fDiscriminant);
	const f32 fInvTwoA = 1.0f / (2.0f * a);
	rfSmaller = (-b - fRoot) * fInvTwoA;
	rfLarger = (-b + fRoot) * fInvTwoA;
	// A negative a reverses the order: a = -1, b = 3, c = -2 gives 2 and then 1, which are
	// swapped.
	if (rfSmaller > rfLarger)
	{
		const f32 f = rfSmaller;
		rfSmaller = rfLarger;
		rfLarger = f;
	}
	return true;
}
} // namespace

bool Kelvo_Physics_System::SmallestVectorBetweenTwoLines(const Kelvo_AVector3& A0, const Kelvo_AVector3& A1,
														  const Kelvo_AVector3& B0, const Kelvo_AVector3& B1, f32& s,
														  f32& t)
{
	const Kelvo_AVector3 dA = A1 - A0;
	const Kelvo_AVector3 dB = B1 - B0;
	const Kelvo_AVector3 r = A0 - B0;
	const f32 a = dA * dA;
	const f32 b = -(dA * dB);
	const f32 c = dB * dB;
	// This equals the squared length of dA x dB, so it shrinks with the lengths of the lines as
	// well as with the angle between them.
	const f32 fDet = a * c - b * b;
	if (fDet <= 0.00001f)
		return false;
	// The normal equations [a b; b c] (s, t) = (-dA.r, dB.r).
	const f32 fRightA = -(dA * r);
	const f32 fRightB = dB * r;
	// Cramer's rule. For A from (0, 0, 0) to (2, 0, 0) and B from (1, -1, 1) to (1, 1, 1), a = c =
	// 4, b = 0 and both right sides are 2, so s = t = 8 / 16 = 0.5.
	s = (c * fRightA - b * fRightB) / fDet;
	t = (a * fRightB - b * fRightA) / fDet;
	return s > 0.0f && s < 1.0f && t > 0.0f && t < 1.0f;
}

bool Kelvo_Physics_System::SweptSphereVsPoint(f32 fSphereRadius, const Kelvo_AVector3& xSphereStart,
											   const Kelvo_AVector3& xSphereDir, const Kelvo_AVector3& xPoint,
											   Kelvo_AVector3& xCollisionPoint, f32& fAllowedSphereMovement)
{
	// Solves |A + lambda D| = radius. Radius 1 moving by (4, 0, 0) towards a point 3 ahead gives
	// 16, -24 and 8, with roots 0.5 and 1; the smaller is the first touch.
	const Kelvo_AVector3 A = xSphereStart - xPoint;
	f32 fLambda, fLater;
	if (!SolveQuadratic(xSphereDir * xSphereDir, 2.0f * (A * xSphereDir), A * A - fSphereRadius * fSphereRadius,
						fLambda, fLater))
		return false;
	if (fLambda < 0.0f || fLambda > fAllowedSphereMovement)
		return false;
	fAllowedSphereMovement = fLambda;
	xCollisionPoint = xPoint;
	return true;
}

bool Kelvo_Physics_System::SweptSphereVsLineSegment(f32 fSphereRadius, const Kelvo_AVector3& xSphereStart,
													 const Kelvo_AVector3& xSphereDir, const Kelvo_AVector3& xLineStart,
													 const Kelvo_AVector3& xLineEnd, Kelvo_AVector3& xCollisionPoint,
													 f32& fAllowedSphereMovement)
{
	const Kelvo_AVector3 E = xLineEnd - xLineStart;
	const Kelvo_AVector3 A = xSphereStart - xLineStart;
	const Kelvo_AVector3& D = xSphereDir;
	// The squared distance to the line is kept multiplied by e, which avoids dividing before the
	// length is known to be usable.
	const f32 e = E * E;
	const f32 fDE = D * E;
	const f32 fAE = A * E;
	// The sphere's centre at distance r from the segment's line: a zero-length segment gives a = 0.
	const f32 a = e * (D * D) - fDE * fDE;
	const f32 b = 2.0f * (e * (A * D) - fAE * fDE);
	const f32 c = e * (A * A - fSphereRadius * fSphereRadius) - fAE * fAE;
	f32 afRoots[2];
	if (!SolveQuadratic(a, b, c, afRoots[0], afRoots[1]))
		return false;
	// The smaller root is tried first; the larger one gets its turn when the smaller is outside
	// the motion or its foot lies beyond an end.
	for (f32 fLambda : afRoots)
	{
		if (fLambda < 0.0f || fLambda > 1.0f)
			continue;
		// e cannot be zero here, since that makes a zero and SolveQuadratic has already refused
		// it.
		const f32 fMu = ((A + D * fLambda) * E) / e;
		if (fMu < 0.0f || fMu > 1.0f)
			continue;
		xCollisionPoint = xLineStart + E * fMu;
		fAllowedSphereMovement = fLambda;
		return true;
	}
	return false;
}

bool Kelvo_Physics_System::SweptSphereVsEdge(f32 fSphereRadius, const Kelvo_AVector3& xSphereStart,
											  const Kelvo_AVector3& xSphereDir, const Kelvo_AVector3& xLineStart,
											  const Kelvo_AVector3& xLineEnd, Kelvo_AVector3& xCollisionPoint,
											  f32& fAllowedSphereMovement)
{
	// The segment test must come first because it overwrites the allowed movement without
	// comparing. The point tests then only accept a fraction no larger than the current one: after
	// 0.6 from the segment, an end touched at 0.4 replaces both fraction and point. With no hit
	// the movement stays 1 and the collision point is not written.
	fAllowedSphereMovement = 1.0f;
	bool bHit = SweptSphereVsLineSegment(fSphereRadius, xSphereStart, xSphereDir, xLineStart, xLineEnd,
										 xCollisionPoint, fAllowedSphereMovement);
	// The |= form runs both end tests even after a hit, which finding the earliest touch depends
	// on.
	bHit |= SweptSphereVsPoint(fSphereRadius, xSphereStart, xSphereDir, xLineStart, xCollisionPoint,
							   fAllowedSphereMovement);
	bHit |= SweptSphereVsPoint(fSphereRadius, xSphereStart, xSphereDir, xLineEnd, xCollisionPoint,
							   fAllowedSphereMovement);
	return bHit;
}
