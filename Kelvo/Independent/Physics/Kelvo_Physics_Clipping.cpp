#include "Kelvo/Independent/Physics/Kelvo_Physics_Clipping.h"

#include <cassert>

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"

namespace
{
// The working array of a polygon clipped by one side of a clipper: a convex polygon gains at most
// one corner per plane, and a result above 8 corners is refused.
const u32 kuWorkingCorners = 10;

// Where the side from the inside end I to the outside end O crosses the plane, always computed from
// the inside end.
Kelvo_AVector3 Crossing(const Kelvo_AVector3& I, f32 dI, const Kelvo_AVector3& O, f32 dO)
{
	const f32 fLambda = Kelvo_Maths::ClampToRange(dI / (dI - dO), 0.0f, 1.0f);
	return I + (O - I) * fLambda;
}

// The unit normal of a polygon's plane from its first three corners; zero when they lie in a line.
Kelvo_AVector3 PlaneNormal(const Kelvo_AVector3* pxPoly)
{
	Kelvo_AVector3 n = (pxPoly[1] - pxPoly[0]) ^ (pxPoly[2] - pxPoly[0]);
	n.Normalise();
	return n;
}

Kelvo_AVector3 Centre(const Kelvo_AVector3* pxPoly, u32 uCount)
{
	Kelvo_AVector3 g(0.0f, 0.0f, 0.0f);
	for (u32 i = 0; i < uCount; ++i)
		g += pxPoly[i];
	return g * (1.0f / static_cast<f32>(uCount));
}

// The plane of the clipper's side from Q[uStart] to Q[uEnd], standing on the clipper's plane
// (normal n) and facing so that the centre g lies inside.
void SidePlane(const Kelvo_AVector3* pxClipper, u32 uStart, u32 uEnd, const Kelvo_AVector3& n,
			   const Kelvo_AVector3& g, Kelvo_AVector3& m, f32& k)
{
	m = (pxClipper[uEnd] - pxClipper[uStart]) ^ n;
	m.Normalise();
	k = -(pxClipper[uStart] * m);
	if (g * m + k < 0.0f)
	{
		m = -m;
		k = -k;
	}
}

// The sides of a clipper in the order (last, 0), (0, 1), (1, 2) ...: side i starts at corner
// i - 1 (the last for i = 0) and ends at corner i.
u32 SideStart(u32 uSide, u32 uCount) { return uSide == 0 ? uCount - 1 : uSide - 1; }
} // namespace

u32 ClipPolyToPlane(const Kelvo_AVector3* pxIn, u32 uNumberOfVertices, Kelvo_AVector3* pxOut,
					const Kelvo_AVector3& m, f32 k)
{
	assert(uNumberOfVertices <= kuMaxPlaneClipCorners);
	f32 afDistance[kuMaxPlaneClipCorners];
	bool bAnyInside = false;
	for (u32 u = 0; u < uNumberOfVertices; ++u)
	{
		afDistance[u] = pxIn[u] * m + k;
		bAnyInside |= afDistance[u] >= 0.0f;
	}
	if (!bAnyInside)
		return 0;
	u32 uOut = 0;
	for (u32 u = 0; u < uNumberOfVertices; ++u)
	{
		const u32 p = u == 0 ? uNumberOfVertices - 1 : u - 1;
		const bool bInside = afDistance[u] >= 0.0f, bPreviousInside = afDistance[p] >= 0.0f;
		if (bInside != bPreviousInside)
			pxOut[uOut++] = bInside ? Crossing(pxIn[u], afDistance[u], pxIn[p], afDistance[p])
									: Crossing(pxIn[p], afDistance[p], pxIn[u], afDistance[u]);
		if (bInside)
			pxOut[uOut++] = pxIn[u];
	}
	return uOut;
}

u32 ClipEdgeToPlane(const Kelvo_AVector3* pxIn, Kelvo_AVector3* pxOut, const Kelvo_AVector3& m, f32 k)
{
	const f32 d0 = pxIn[0] * m + k, d1 = pxIn[1] * m + k;
	if (d0 < 0.0f && d1 < 0.0f)
		return 0;
	const Kelvo_AVector3 E0 = pxIn[0], E1 = pxIn[1];
	pxOut[0] = d0 < 0.0f ? Crossing(E1, d1, E0, d0) : E0;
	pxOut[1] = d1 < 0.0f ? Crossing(E0, d0, E1, d1) : E1;
	return 2;
}

u32 ClipPolyToPoly(const Kelvo_AVector3* pxClipperVertices, u32 uNumberOfClipperVertices,
				   const Kelvo_AVector3* pxClippedVertices, u32 uNumberOfClippedVertices, Kelvo_AVector3* pxOut)
{
	if (uNumberOfClipperVertices < 3 || uNumberOfClippedVertices < 3 || uNumberOfClippedVertices > kuMaxPlaneClipCorners)
		return 0;
	const Kelvo_AVector3 n = PlaneNormal(pxClipperVertices);
	if (n.MagnitudeSquared() == 0.0f)
		return 0;
	for (u32 i = 0; i < uNumberOfClippedVertices; ++i)
		pxOut[i] = pxClippedVertices[i];
	const Kelvo_AVector3 g = Centre(pxClipperVertices, uNumberOfClipperVertices);
	u32 uCount = uNumberOfClippedVertices;
	Kelvo_AVector3 axWorking[kuWorkingCorners];
	for (u32 uSide = 0; uSide < uNumberOfClipperVertices; ++uSide)
	{
		Kelvo_AVector3 m;
		f32 k;
		SidePlane(pxClipperVertices, SideStart(uSide, uNumberOfClipperVertices), uSide, n, g, m, k);
		uCount = ClipPolyToPlane(pxOut, uCount, axWorking, m, k);
		if (uCount > kuMaxPolyClipCorners)
			return 0;
		for (u32 i = 0; i < uCount; ++i)
			pxOut[i] = axWorking[i];
		if (uCount == 0)
			return 0;
	}
	return uCount;
}

u32 ClipEdgeToPoly(const Kelvo_AVector3* pxClipperVertices, u32 uNumberOfClipperVertices,
				   const Kelvo_AVector3* pxClippedVertices, Kelvo_AVector3* pxOut)
{
	if (uNumberOfClipperVertices < 3)
		return 0;
	// A clipper without area is not refused: its side planes have zero normals and keep everything.
	const Kelvo_AVector3 n = PlaneNormal(pxClipperVertices);
	const Kelvo_AVector3 g = Centre(pxClipperVertices, uNumberOfClipperVertices);
	pxOut[0] = pxClippedVertices[0];
	pxOut[1] = pxClippedVertices[1];
	for (u32 uSide = 0; uSide < uNumberOfClipperVertices; ++uSide)
	{
		Kelvo_AVector3 m;
		f32 k;
		SidePlane(pxClipperVertices, SideStart(uSide, uNumberOfClipperVertices), uSide, n, g, m, k);
		if (ClipEdgeToPlane(pxOut, pxOut, m, k) == 0)
			return 0;
	}
	return 2;
}

void ProjectVertexOntoEdge(const Kelvo_AVector3& xVertex, const Kelvo_AVector3* pxEdge, Kelvo_AVector3& xOut)
{
	const Kelvo_AVector3 D = pxEdge[1] - pxEdge[0];
	const f32 fLengthSquared = D * D;
	if (fLengthSquared > 0.0f)
		xOut = pxEdge[0] + D * Kelvo_Maths::ClampToRange(((xVertex - pxEdge[0]) * D) / fLengthSquared, 0.0f, 1.0f);
	else
		xOut = pxEdge[0];
}

namespace
{
// The parameter on edge A (clamped to it) of the middle of the part of A that B's ends cover when
// seen along A's line; A's nearer end when B lies beyond it. For parallel edges, where the common
// perpendicular is not unique.
f32 ParallelEdgeParameter(const Kelvo_AVector3* pxEdgeA, const Kelvo_AVector3* pxEdgeB, const Kelvo_AVector3& DA)
{
	const f32 fLengthSquared = DA * DA;
	if (fLengthSquared == 0.0f)
		return 0.0f;
	const f32 f0 = Kelvo_Maths::ClampToRange(((pxEdgeB[0] - pxEdgeA[0]) * DA) / fLengthSquared, 0.0f, 1.0f);
	const f32 f1 = Kelvo_Maths::ClampToRange(((pxEdgeB[1] - pxEdgeA[0]) * DA) / fLengthSquared, 0.0f, 1.0f);
	return (f0 + f1) * 0.5f;
}
} // namespace

void ProjectEdgeOntoEdge(const Kelvo_AVector3* pxEdgeA, const Kelvo_AVector3* pxEdgeB, Kelvo_AVector3& xOutA,
						 Kelvo_AVector3& xOutB)
{
	const Kelvo_AVector3 DA = pxEdgeA[1] - pxEdgeA[0];
	const Kelvo_AVector3 DB = pxEdgeB[1] - pxEdgeB[0];
	// M is the normal of the plane that holds edge B and the common perpendicular.
	const Kelvo_AVector3 M = (DA ^ DB) ^ DB;
	const f32 fDenominator = DA * M;
	f32 fLambda;
	if (fDenominator != 0.0f)
		fLambda = Kelvo_Maths::ClampToRange(((pxEdgeB[0] - pxEdgeA[0]) * M) / fDenominator, 0.0f, 1.0f);
	else
		fLambda = ParallelEdgeParameter(pxEdgeA, pxEdgeB, DA);
	xOutA = pxEdgeA[0] + DA * fLambda;
	ProjectVertexOntoEdge(xOutA, pxEdgeB, xOutB);
}

void ProjectVertexOntoFace(const Kelvo_AVector3& xVertex, const Kelvo_AVector3* pxFace, Kelvo_AVector3& xOut)
{
	const Kelvo_AVector3 n = PlaneNormal(pxFace);
	xOut = xVertex - n * ((xVertex - pxFace[0]) * n);
}

u32 ProjectEdgeOntoFace(const Kelvo_AVector3* pxEdge, const Kelvo_AVector3* pxFace,
						Kelvo_AVector3* pxProjectedVerticesEdge, Kelvo_AVector3* pxProjectedVerticesFace,
						u32 uNumberOfFaceVertices)
{
	const u32 uCount = ClipEdgeToPoly(pxFace, uNumberOfFaceVertices, pxEdge, pxProjectedVerticesEdge);
	if (uCount < 2)
		return 0;
	for (u32 i = 0; i < uCount; ++i)
		ProjectVertexOntoFace(pxProjectedVerticesEdge[i], pxFace, pxProjectedVerticesFace[i]);
	return uCount;
}

u32 ProjectFaceOntoFace(const Kelvo_AVector3* pxFaceA, const Kelvo_AVector3* pxFaceB,
						Kelvo_AVector3* pxProjectedVerticesFaceA, Kelvo_AVector3* pxProjectedVerticesFaceB,
						u32 uNumberOfFaceAVertices, u32 uNumberOfFaceBVertices)
{
	const u32 uCount =
		ClipPolyToPoly(pxFaceA, uNumberOfFaceAVertices, pxFaceB, uNumberOfFaceBVertices, pxProjectedVerticesFaceB);
	if (uCount <= 2)
		return 0;
	for (u32 i = 0; i < uCount; ++i)
		ProjectVertexOntoFace(pxProjectedVerticesFaceB[i], pxFaceA, pxProjectedVerticesFaceA[i]);
	return uCount;
}
