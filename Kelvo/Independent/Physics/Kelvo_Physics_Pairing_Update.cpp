// One pass of a pairing: the choice of contact finder by the bodies' proxies, the swept box test of
// two boxes and the stepped sphere test of a box and a sphere.
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_OBB.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_CCD.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Pairing.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyDefinition.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"

namespace
{
typedef Kelvo_Physics_RigidBodyInstance Body;

const u32 kuCandidateAxes = 15;
const u32 kuNoAxis = 15;
// Swept box test: axes shorter than this (squared, unscaled) are skipped; relative speeds along an
// axis below kfStill count as none.
const f32 kfShortAxis = 0.001f;
const f32 kfStill = 1e-5f;
const f32 kfNoSeparation = 2.5e29f;
// Boxes that start the step overlapping are pushed apart by their overlap plus this.
const f32 kfSeparationMargin = 0.001f;
// A sphere finder's push never falls below this, so that a touching pair always parts a little.
const f32 kfMinimumPush = 0.001f;
// The sphere is stepped along its path in steps no longer than its radius; the count is bounded so
// that an absurd speed still converts to a whole number (such a sphere then takes longer steps).
const f32 kfMostSphereSteps = 1024.0f;

bool IsPolygonal(const Body* pxBody)
{
	return pxBody->m_eCollisionProxy == COLLISION_PROXY_POLYGONAL && pxBody->m_pxDefinition &&
		   pxBody->m_pxDefinition->GetCollisionMesh();
}

bool IsSphere(const Body* pxBody) { return pxBody->m_eCollisionProxy == COLLISION_PROXY_SPHERE; }

Kelvo_OBB BoxOf(const Body* pxBody)
{
	return Kelvo_OBB(pxBody->GetHalfExtents(), pxBody->m_xCentreOfMass, pxBody->m_xInstanceOrientation);
}

// The nine cross products A.col i x B.col j, then A's columns, then B's.
void CandidateAxes(const Body* A, const Body* B, Kelvo_AVector3* pxAxes)
{
	const Kelvo_AVector3* axA[3] = {&A->m_xInstanceOrientation.m_xCol1, &A->m_xInstanceOrientation.m_xCol2,
									&A->m_xInstanceOrientation.m_xCol3};
	const Kelvo_AVector3* axB[3] = {&B->m_xInstanceOrientation.m_xCol1, &B->m_xInstanceOrientation.m_xCol2,
									&B->m_xInstanceOrientation.m_xCol3};
	for (u32 i = 0; i < 3; ++i)
		for (u32 j = 0; j < 3; ++j)
			pxAxes[i * 3 + j] = *axA[i] ^ *axB[j];
	for (u32 i = 0; i < 3; ++i)
	{
		pxAxes[9 + i] = *axA[i];
		pxAxes[12 + i] = *axB[i];
	}
}

// The swept separating-axis test's running state over the candidate axes.
struct SweptAxes
{
	Kelvo_AVector3 m_axAxis[kuCandidateAxes];
	f32 m_afSeparationDistance[kuCandidateAxes];
	bool m_abUsable[kuCandidateAxes];
	f32 m_fOverlapMinTime = 0.0f;
	f32 m_fOverlapMaxTime = 1.0f;
	u32 m_uBestAxis = kuNoAxis;
};

// One axis of the swept test; false when the boxes miss each other along it during the step.
bool SweepAlongAxis(SweptAxes& rx, u32 u, const Body* A, const Body* B, const Kelvo_AVector3& w,
					const Kelvo_AVector3& xAToB)
{
	Kelvo_AVector3& rxAxis = rx.m_axAxis[u];
	rx.m_afSeparationDistance[u] = kfNoSeparation;
	rx.m_abUsable[u] = rxAxis.MagnitudeSquared() >= kfShortAxis;
	if (!rx.m_abUsable[u])
		return true;
	if (rxAxis * xAToB > 0.0f)
		rxAxis = -rxAxis;
	rxAxis.Normalise();
	f32 cA, hA, cB, hB;
	A->GetCentreAndHalfExtentAlongAxis(rxAxis, cA, hA);
	B->GetCentreAndHalfExtentAlongAxis(rxAxis, cB, hB);
	const f32 v = w * rxAxis;
	const f32 fMinkowskiSumMin = cA - cB - hA - hB;
	const f32 fMinkowskiSumMax = cA - cB + hA + hB;
	if (Kelvo_Maths::Max(0.0f, -v) < fMinkowskiSumMin || Kelvo_Maths::Min(0.0f, -v) > fMinkowskiSumMax)
		return false;
	f32 t1 = 0.0f, t2 = 1.0f;
	if (Kelvo_Maths::Abs(v) > kfStill)
	{
		t1 = (fMinkowskiSumMax + v) / v;
		t2 = (fMinkowskiSumMin + v) / v;
	}
	if (Kelvo_Maths::Min(t1, t2) > rx.m_fOverlapMinTime)
	{
		rx.m_fOverlapMinTime = Kelvo_Maths::Min(t1, t2);
		rx.m_uBestAxis = u;
	}
	rx.m_fOverlapMaxTime = Kelvo_Maths::Min(rx.m_fOverlapMaxTime, Kelvo_Maths::Max(t1, t2));
	if (rx.m_fOverlapMaxTime < rx.m_fOverlapMinTime)
		return false;
	rx.m_afSeparationDistance[u] = Kelvo_Maths::Min(fMinkowskiSumMax, -fMinkowskiSumMin);
	return true;
}

// For boxes overlapping from the start: the axis of least positive overlap; false when an axis
// shows no overlap at all.
bool ChooseAxisOfLeastOverlap(SweptAxes& rx, f32& rfMinimumDistance)
{
	rx.m_uBestAxis = kuNoAxis;
	rfMinimumDistance = 1e30f;
	for (u32 u = 0; u < kuCandidateAxes; ++u)
	{
		if (!rx.m_abUsable[u])
			continue;
		const f32 d = rx.m_afSeparationDistance[u];
		if (!(d > 0.0f))
			return false;
		if (d < rfMinimumDistance)
		{
			rfMinimumDistance = d;
			rx.m_uBestAxis = u;
		}
	}
	return true;
}

bool IsMovedByRewind(const Body* pxBody) { return pxBody->IsDynamic() && !pxBody->m_bActor; }

// cos 45 degrees: a contact normal steeper than this is floor-like.
const f32 kfFloorNormal = 0.70710677f;
} // namespace

bool Kelvo_Physics_Pairing::Update()
{
	Body* A = m_pxInstanceA;
	Body* B = m_pxInstanceB;
	if (A->m_bAsleep && B->m_bAsleep)
		return false;
	if (A->m_bIgnore || B->m_bIgnore || !A->m_xBoundingBox.Overlaps(B->m_xBoundingBox))
		return true;
	bool bHandled;
	if (IsPolygonal(A))
		bHandled = IsSphere(B) ? FindContactPoints_SweptSphereVsSweptPolygons(B, A)
							   : FindContactPoints_SweptOBBVsSweptPolygons(B, A);
	else if (IsPolygonal(B))
		bHandled = IsSphere(A) ? FindContactPoints_SweptSphereVsSweptPolygons(A, B)
							   : FindContactPoints_SweptOBBVsSweptPolygons(A, B);
	else if (IsSphere(A))
		bHandled = FindContactPoints_SweptOBBVsSweptSphere(B, A);
	else if (IsSphere(B))
		bHandled = FindContactPoints_SweptOBBVsSweptSphere(A, B);
	else
		bHandled = FindContactPoints_SweptOBBs();
	return !bHandled;
}

bool Kelvo_Physics_Pairing::FindContactPoints_SweptOBBs()
{
	Body* A = m_pxInstanceA;
	Body* B = m_pxInstanceB;
	SweptAxes xAxes;
	CandidateAxes(A, B, xAxes.m_axAxis);
	const Kelvo_AVector3 dA = A->m_xCentreOfMass - A->m_xPreviousCentreOfMass;
	const Kelvo_AVector3 dB = B->m_xCentreOfMass - B->m_xPreviousCentreOfMass;
	const Kelvo_AVector3 xAToB = B->m_xPreviousCentreOfMass - A->m_xPreviousCentreOfMass;
	for (u32 u = 0; u < kuCandidateAxes; ++u)
		if (!SweepAlongAxis(xAxes, u, A, B, dB - dA, xAToB))
			return false;
	f32 fMinimumDistance = 0.0f;
	const bool bOverlappingAtStart = !(xAxes.m_fOverlapMinTime > 0.0f);
	if (bOverlappingAtStart && !ChooseAxisOfLeastOverlap(xAxes, fMinimumDistance))
		return false;
	if (xAxes.m_uBestAxis == kuNoAxis || xAxes.m_fOverlapMinTime >= 1.0f)
		return false;
	const Kelvo_AVector3 xAxis = xAxes.m_axAxis[xAxes.m_uBestAxis];
	if (Body* pxUpper = FindBodyStandingOnSupportedBody(xAxis))
		return AddGroundContacts(pxUpper, xAxis);
	Kelvo_AVector3 xCorrectionA(0.0f, 0.0f, 0.0f), xCorrectionB(0.0f, 0.0f, 0.0f);
	if (!bOverlappingAtStart)
	{
		const f32 fRewindTime = 1.0f - xAxes.m_fOverlapMinTime;
		if (IsMovedByRewind(A))
			xCorrectionA = -dA * fRewindTime;
		if (IsMovedByRewind(B))
			xCorrectionB = -dB * fRewindTime;
	}
	else
	{
		const Kelvo_AVector3 J = xAxis * ((kfSeparationMargin + fMinimumDistance) * m_fMassCoefficient);
		xCorrectionA = J * A->GetInvMass(true);
		xCorrectionB = -J * B->GetInvMass(true);
	}
	Kelvo_AVector3 axPointsA[kuMaxContactPoints], axPointsB[kuMaxContactPoints];
	const u32 uCount =
		Kelvo_Physics_CCD::FindContactPointsFromSupportFeatures(axPointsA, axPointsB, BoxOf(A), BoxOf(B), xAxis);
	if (uCount == 0)
		return false;
	CalculateCollisionResponses(uCount, axPointsA, axPointsB, xAxis);
	if (A->IsDynamic())
		A->m_xCentreOfMass += xCorrectionA;
	if (B->IsDynamic())
		B->m_xCentreOfMass += xCorrectionB;
	NotifyObjectsOfCollision(xAxis);
	return true;
}

// A box lying on a box that stands on something: the two dynamic bodies, neither an actor, meet along a
// floor-like normal and the lower one touched the ground this step or the last. Solved as a free pair,
// the upper box would fall a step of gravity into the lower one at every step and the shared impulse
// (the floor then taking away the lower box's spin, not the upper one's) would ratchet it towards its
// overhang until it slid off, and a pile would never rest. The upper body stands on the lower one as
// on the ground instead (AddGroundContacts).
Body* Kelvo_Physics_Pairing::FindBodyStandingOnSupportedBody(const Kelvo_AVector3& xAxis) const
{
	if (!IsBetweenPlainDynamicBodies() || !(Kelvo_Maths::Abs(xAxis.m_fY) > kfFloorNormal))
		return nullptr;
	// The axis points from B towards A, and up is -Y.
	Body* pxUpper = xAxis.m_fY < 0.0f ? m_pxInstanceA : m_pxInstanceB;
	const Body* pxLower = pxUpper == m_pxInstanceA ? m_pxInstanceB : m_pxInstanceA;
	return pxLower->m_bIsInContactWithFloor || pxLower->m_bWasInContactWithFloor ? pxUpper : nullptr;
}

// The pair's contact points go into the upper body's contact clusters as ground contacts, with the
// depth by which each lies inside the lower box: no pair impulse, push-out or rewind. The upper
// body's own contact pass then answers them as it answers the floor (no bounce when slow, the
// relaxation out of the lower box) and answers them again before its next move. The lower body is
// not woken by the touch.
bool Kelvo_Physics_Pairing::AddGroundContacts(Body* pxUpper, const Kelvo_AVector3& xAxis)
{
	Kelvo_AVector3 axPointsA[kuMaxContactPoints], axPointsB[kuMaxContactPoints];
	const u32 uCount = Kelvo_Physics_CCD::FindContactPointsFromSupportFeatures(axPointsA, axPointsB, BoxOf(m_pxInstanceA),
																			   BoxOf(m_pxInstanceB), xAxis);
	if (uCount == 0)
		return false;
	const bool bUpperIsA = pxUpper == m_pxInstanceA;
	const Kelvo_AVector3 xNormal = bUpperIsA ? xAxis : -xAxis;
	const Kelvo_AVector3* pxOnUpper = bUpperIsA ? axPointsA : axPointsB;
	const Kelvo_AVector3* pxOnLower = bUpperIsA ? axPointsB : axPointsA;
	for (u32 i = 0; i < uCount; ++i)
		pxUpper->AddContactPosition(pxOnUpper[i], xNormal,
									Kelvo_Maths::Max((pxOnLower[i] - pxOnUpper[i]) * xNormal, 0.0f));
	NotifyObjectsOfCollision(xAxis, bUpperIsA ? m_pxInstanceB : m_pxInstanceA);
	return true;
}

Kelvo_Physics_Pairing::SphereSweep Kelvo_Physics_Pairing::MakeSphereSweep(const Body* pxSphere)
{
	SphereSweep xSweep;
	const Kelvo_AVector3 h = pxSphere->GetHalfExtents();
	xSweep.m_fRadius = Kelvo_Maths::Max(h.m_fX, Kelvo_Maths::Max(h.m_fY, h.m_fZ));
	xSweep.m_xCentre = pxSphere->m_xPreviousCentreOfMass;
	Kelvo_AVector3 xDirection = pxSphere->m_xCentreOfMass - xSweep.m_xCentre;
	const f32 fDistance = xDirection.NormaliseReturningMagnitude();
	// A sphere without size cannot be stepped by its radius: it is tested at its start and its end.
	f32 n = 0.0f;
	if (xSweep.m_fRadius > 0.0f)
		n = Kelvo_Maths::Min(fDistance / xSweep.m_fRadius + 0.5f, kfMostSphereSteps);
	xSweep.m_uIterations = static_cast<u32>(n) + 1;
	const f32 fStep = fDistance / static_cast<f32>(xSweep.m_uIterations);
	xSweep.m_xStep = fStep > 0.0f ? xDirection * fStep : Kelvo_AVector3(0.0f, 0.0f, 0.0f);
	return xSweep;
}

bool Kelvo_Physics_Pairing::FindContactPoints_SweptOBBVsSweptSphere(Body* pxOBBInstance, Body* pxSphereInstance)
{
	const Kelvo_OBB xBox = BoxOf(pxOBBInstance);
	SphereSweep xSweep = MakeSphereSweep(pxSphereInstance);
	f32 fPenetration = 0.0f;
	Kelvo_AVector3 xAxis;
	bool bHit = Kelvo_Physics_CCD::DoesOBBIntersectSphere(xBox, xSweep.m_xCentre, xSweep.m_fRadius, fPenetration, xAxis) &&
				!(xAxis * xSweep.m_xStep < 0.0f);
	for (u32 uStep = 1; !bHit && uStep <= xSweep.m_uIterations; ++uStep)
	{
		xSweep.m_xCentre += xSweep.m_xStep;
		bHit = Kelvo_Physics_CCD::DoesOBBIntersectSphere(xBox, xSweep.m_xCentre, xSweep.m_fRadius, fPenetration, xAxis) &&
			   (uStep == xSweep.m_uIterations || !(xAxis * xSweep.m_xStep < 0.0f));
	}
	pxSphereInstance->m_xCentreOfMass = xSweep.m_xCentre;
	if (!bHit)
		return false;
	fPenetration *= m_fMassCoefficient;
	if (pxOBBInstance->IsDynamic())
		pxOBBInstance->m_xCentreOfMass +=
			xAxis * Kelvo_Maths::Max(fPenetration * pxOBBInstance->GetInvMass(false), kfMinimumPush);
	if (pxSphereInstance->IsDynamic())
		pxSphereInstance->m_xCentreOfMass -=
			xAxis * Kelvo_Maths::Max(fPenetration * pxSphereInstance->GetInvMass(false), kfMinimumPush);
	const Kelvo_AVector3 xContact = pxSphereInstance->m_xCentreOfMass + xAxis * xSweep.m_fRadius;
	RespondFromSideOf(pxOBBInstance, 1, &xContact, &xContact, xAxis);
	return true;
}
