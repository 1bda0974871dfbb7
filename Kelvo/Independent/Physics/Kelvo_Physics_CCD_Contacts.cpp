// Contact points from support features, and the sphere against a triangle.
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_OBB.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_CCD.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Clipping.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Tri.h"

namespace
{
// Pairs contact points from feature SA of the first shape (nA points) and SB of the second: a vertex
// (1) is paired with its projection onto the other feature, two edges (2) by their closest points,
// an edge and a face (3 or 4 corners) by clipping the edge to the face, two faces by clipping the
// second to the first. The caller has checked the counts.
u32 PairFeatures(const Kelvo_AVector3* SA, u32 nA, const Kelvo_AVector3* SB, u32 nB, Kelvo_AVector3* pxOutA,
				 Kelvo_AVector3* pxOutB)
{
	if (nA == 1)
	{
		pxOutA[0] = SA[0];
		if (nB == 1)
			pxOutB[0] = SB[0];
		else if (nB == 2)
			ProjectVertexOntoEdge(SA[0], SB, pxOutB[0]);
		else
			ProjectVertexOntoFace(SA[0], SB, pxOutB[0]);
		return 1;
	}
	if (nB == 1)
	{
		pxOutB[0] = SB[0];
		if (nA == 2)
			ProjectVertexOntoEdge(SB[0], SA, pxOutA[0]);
		else
			ProjectVertexOntoFace(SB[0], SA, pxOutA[0]);
		return 1;
	}
	if (nA == 2 && nB == 2)
	{
		ProjectEdgeOntoEdge(SA, SB, pxOutA[0], pxOutB[0]);
		return 1;
	}
	if (nA == 2)
		return ProjectEdgeOntoFace(SA, SB, pxOutA, pxOutB, nB);
	if (nB == 2)
		return ProjectEdgeOntoFace(SB, SA, pxOutB, pxOutA, nA);
	return ProjectFaceOntoFace(SA, SB, pxOutA, pxOutB, nA, nB);
}

bool IsBoxFeature(u32 n) { return n == 1 || n == 2 || n == 4; }
bool IsTriFeature(u32 n) { return n >= 1 && n <= 3; }

// The nearest point of the three sides, for a triangle without area.
void ClosestPointOnSides(const Kelvo_AVector3& P, const Kelvo_AVector3* pxV, Kelvo_AVector3& xOut)
{
	f32 fBest = 0.0f;
	for (u32 i = 0; i < 3; ++i)
	{
		Kelvo_AVector3 xPoint;
		Kelvo_Maths::GetNearestPointOnLineSegment(pxV[i], pxV[(i + 1) % 3], P, xPoint);
		const f32 fDistance = (xPoint - P).MagnitudeSquared();
		if (i == 0 || fDistance < fBest)
		{
			fBest = fDistance;
			xOut = xPoint;
		}
	}
}
} // namespace

u32 Kelvo_Physics_CCD::FindContactPointsFromSupportFeatures(Kelvo_AVector3* pxContactPointsForA,
															Kelvo_AVector3* pxContactPointsForB, const Kelvo_OBB& xA,
															const Kelvo_OBB& xB, const Kelvo_AVector3& xAxis)
{
	Kelvo_AVector3 SA[Kelvo_OBB::kuMaxSupportPoints], SB[Kelvo_OBB::kuMaxSupportPoints];
	const u32 nA = xA.GetSupportFeature(SA, xAxis);
	const u32 nB = xB.GetSupportFeature(SB, -xAxis);
	if (!IsBoxFeature(nA) || !IsBoxFeature(nB))
		return 0;
	return PairFeatures(SA, nA, SB, nB, pxContactPointsForA, pxContactPointsForB);
}

u32 Kelvo_Physics_CCD::FindContactPoints_OBBTri(Kelvo_AVector3* pxContactPointsForOBB,
												Kelvo_AVector3* pxContactPointsForTri, const Kelvo_OBB& xBox,
												const Kelvo_Physics_Tri& xTri, const Kelvo_AVector3& xAxis)
{
	Kelvo_AVector3 SA[Kelvo_OBB::kuMaxSupportPoints], ST[Kelvo_OBB::kuMaxSupportPoints];
	const u32 nA = xBox.GetSupportFeature(SA, xAxis);
	const u32 nT = xTri.GetSupportFeature(ST, -xAxis);
	if (!IsBoxFeature(nA) || !IsTriFeature(nT))
		return 0;
	return PairFeatures(SA, nA, ST, nT, pxContactPointsForOBB, pxContactPointsForTri);
}

bool Kelvo_Physics_CCD::FindPenetration_SphereVsTri(const Kelvo_Physics_Tri& xTri, const Kelvo_AVector3& xSphereCentre,
													 f32 fRadius, f32& fPenetration, Kelvo_AVector3& xPenetrationAxis,
													 Kelvo_AVector3& xContactPoint)
{
	Kelvo_AVector3 xNearest;
	FindClosestPointOnTriangle(xSphereCentre, xTri.m_xV[0], xTri.m_xV[1], xTri.m_xV[2], xNearest);
	xPenetrationAxis = xSphereCentre - xNearest;
	if (xPenetrationAxis.MagnitudeSquared() > fRadius * fRadius)
		return false;
	if (xPenetrationAxis * xTri.GetFaceNormal() < 0.0f)
		return false;
	xContactPoint = xNearest;
	const f32 fSeparation = xPenetrationAxis.NormaliseReturningMagnitude();
	fPenetration = fRadius - fSeparation;
	return true;
}

void Kelvo_Physics_CCD::FindClosestPointOnTriangle(const Kelvo_AVector3& P, const Kelvo_AVector3& V0,
												   const Kelvo_AVector3& V1, const Kelvo_AVector3& V2,
												   Kelvo_AVector3& xOut)
{
	const Kelvo_AVector3 E1 = V1 - V0, E2 = V2 - V0;
	// Without area the regions below divide by zero; the nearest side answers instead.
	if ((E1 ^ E2).MagnitudeSquared() == 0.0f)
	{
		const Kelvo_AVector3 axV[3] = {V0, V1, V2};
		ClosestPointOnSides(P, axV, xOut);
		return;
	}
	const f32 d1 = E1 * (P - V0), d2 = E2 * (P - V0);
	const f32 d3 = E1 * (P - V1), d4 = E2 * (P - V1);
	const f32 d5 = E1 * (P - V2), d6 = E2 * (P - V2);
	if (d1 <= 0.0f && d2 <= 0.0f)
	{
		xOut = V0;
		return;
	}
	if (d3 >= 0.0f && d4 <= d3)
	{
		xOut = V1;
		return;
	}
	const f32 k2 = d1 * d4 - d3 * d2;
	if (k2 <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
	{
		xOut = V0 + E1 * (d1 / (d1 - d3));
		return;
	}
	if (d6 >= 0.0f && d5 <= d6)
	{
		xOut = V2;
		return;
	}
	const f32 k1 = d5 * d2 - d1 * d6;
	if (k1 <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
	{
		xOut = V0 + E2 * (d2 / (d2 - d6));
		return;
	}
	const f32 k0 = d3 * d6 - d5 * d4;
	if (k0 <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
	{
		xOut = V1 + (V2 - V1) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
		return;
	}
	const f32 fTotal = k0 + k1 + k2;
	if (fTotal == 0.0f)
	{
		const Kelvo_AVector3 axV[3] = {V0, V1, V2};
		ClosestPointOnSides(P, axV, xOut);
		return;
	}
	const f32 k = 1.0f / fTotal;
	xOut = V0 + E1 * (k1 * k) + E2 * (k2 * k);
}
