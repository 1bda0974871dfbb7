/*
 * Builds the spheres for a body or box and sweeps them against the cached faces and edges of the
 * environment. Both public sweeps run the same Sweep template and differ only in the class that
 * records the hits. SweepFaces goes first and shortens the allowed distance; SweepEdges then tests
 * only what is left, so an edge replaces a face hit only when it is strictly nearer. Each recorded
 * hit overwrites the one before it, so the last one written is the one that limits the move.
 */
#include "Kelvo/Independent/Physics/Kelvo_Physics_SphereGroup.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_OBB.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_CollisionData.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_EnvironmentCache.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Tri.h"

namespace
{
// Two points closer than this (squared) are one corner when edges are matched to faces.
const f32 kfSameCornerSquared = 1e-6f;

// The number of spheres of a stack with long half extent H and radius r: H / r truncated plus one,
// 2 to 4. The ratio is clamped before it becomes an integer, since r = 0 makes it infinite or NaN.
u32 StackCount(f32 H, f32 r)
{
	if (!(r > 0.0f))
		return Kelvo_Physics_SphereGroup::kuMaxSpheres;
	const f32 fRatio = H / r;
	if (!(fRatio < 3.0f))
		return Kelvo_Physics_SphereGroup::kuMaxSpheres;
	// A ratio of 2.5 gives 3 spheres and a ratio of 1 gives 2. The count is never 1, which
	// SetStack relies on when it divides by the count less one.
	return fRatio < 1.0f ? 2u : static_cast<u32>(fRatio) + 1u;
}

// Where a sweep's hits go: the nearest-hit outputs or the records of several hits.
class NearestHit
{
public:
	NearestHit(Kelvo_AVector3& rxNormal, u32& ruFaceID, bool& rbHitEdge)
		: m_rxNormal(rxNormal), m_ruFaceID(ruFaceID), m_rbHitEdge(rbHitEdge)
	{
		// Cleared once here; Face leaves it alone, since the faces are all tested before the first
		// edge.
		m_rbHitEdge = false;
	}
	void Face(u32 uFaceID, const Kelvo_AVector3& n)
	{
		m_ruFaceID = uFaceID;
		m_rxNormal = n;
	}
	void Edge(const Kelvo_AVector3& n, const Kelvo_AVector3&, const Kelvo_AVector3&)
	{
		m_rxNormal = n;
		m_ruFaceID = Kelvo_Physics_SphereGroup::kuNoFace;
		m_rbHitEdge = true;
	}

private:
	Kelvo_AVector3& m_rxNormal;
	u32& m_ruFaceID;
	bool& m_rbHitEdge;
};

// Writes nothing until a hit arrives. Each hit starts again at record 0 and sets the count anew,
// so only the first m_ruCount records belong to the nearest hit.
class SeveralHits
{
public:
	SeveralHits(const Kelvo_Physics_EnvironmentCache& rxCache, Kelvo_Physics_CollisionData* pxData, u32& ruCount,
				u32 uMax)
		: m_rxCache(rxCache), m_pxData(pxData), m_ruCount(ruCount), m_uMax(uMax)
	{
	}
	void Face(u32 uFaceID, const Kelvo_AVector3& n)
	{
		Record(0, n, Kelvo_Physics_Environment::GetFaceFlags(uFaceID), uFaceID, false);
		m_ruCount = 1;
	}
	// One record per cached face whose triangle has both ends of the edge among its corners.
	void Edge(const Kelvo_AVector3& n, const Kelvo_AVector3& E0, const Kelvo_AVector3& E1)
	{
		m_ruCount = 0;
		for (const Kelvo_Physics_EnvironmentCache_Face* px = m_rxCache.GetFaceList(); px; px = px->m_pxNext)
			if (m_ruCount < m_uMax && SharesEdge(px->m_uFaceID, E0, E1))
			{
				Record(m_ruCount, n, Kelvo_Physics_Environment::GetFaceFlags(px->m_uFaceID), px->m_uFaceID, true);
				++m_ruCount;
			}
		// Also reached when the maximum is 0, so the array needs room for one record even then.
		if (m_ruCount == 0)
		{
			Record(0, n, 0, Kelvo_Physics_SphereGroup::kuNoFace, true);
			m_ruCount = 1;
		}
	}

private:
	static bool SharesEdge(u32 uFaceID, const Kelvo_AVector3& E0, const Kelvo_AVector3& E1)
	{
		u32 uMatches = 0;
		for (u32 c = 0; c < 3; ++c)
		{
			// Corners are matched by position, within 0.001 units, so triangles that store the
			// same corner under different indices still count as sharing the edge.
			const Kelvo_AVector3& V = Kelvo_Physics_Environment::GetFaceVertex(uFaceID, c);
			if ((V - E0).MagnitudeSquared() < kfSameCornerSquared || (V - E1).MagnitudeSquared() < kfSameCornerSquared)
				++uMatches;
		}
		return uMatches >= 2;
	}
	void Record(u32 i, const Kelvo_AVector3& n, u32 uFlags, u32 uFaceID, bool bEdge)
	{
		m_pxData[i].m_xNormal = n;
		m_pxData[i].m_uPolyFlags = uFlags;
		m_pxData[i].m_uPolyID = uFaceID;
		m_pxData[i].m_bIsEdge = bEdge;
	}

	const Kelvo_Physics_EnvironmentCache& m_rxCache;
	Kelvo_Physics_CollisionData* m_pxData;
	u32& m_ruCount;
	u32 m_uMax;
};

// The faces pass: false when a sphere already reaches into a face's front (the sweep then ends with
// no movement).
template <class Hits>
bool SweepFaces(const Kelvo_Physics_SphereGroup& xGroup, const Kelvo_AVector3& xDirection,
				const Kelvo_Physics_EnvironmentCache& xCache, f32& rfMaxAllowed, Hits& rxHits)
{
	const f32 r = xGroup.m_fRadius;
	for (const Kelvo_Physics_EnvironmentCache_Face* px = xCache.GetFaceList(); px; px = px->m_pxNext)
	{
		const Kelvo_Physics_Tri& xTri = px->m_xTri;
		const Kelvo_AVector3& n = px->m_xUnitNormal;
		if ((-n) * xDirection <= 0.0f)
			continue;
		// Moving the triangle out by r along its normal turns the sphere test into a ray test: the
		// centre reaches the moved triangle when the sphere's surface touches the face. Contact
		// past the triangle's border is left to the edges pass.
		const Kelvo_AVector3 xOut = n * r;
		const Kelvo_AVector3 V0 = xTri.m_xV[0] + xOut, V1 = xTri.m_xV[1] + xOut, V2 = xTri.m_xV[2] + xOut;
		for (u32 i = 0; i < xGroup.m_uNumberOfSpheres; ++i)
		{
			bool bFacing = false;
			f32 t = 0.0f;
			if (!Kelvo_Physics_System::RayIntersectsTri(xGroup.m_axSphereCentres[i], xDirection, V0, V1, V2, bFacing, t))
				continue;
			if (t >= 0.0f && bFacing)
			{
				if (t <= rfMaxAllowed)
				{
					rfMaxAllowed = t;
					rxHits.Face(px->m_uFaceID, n);
				}
			}
			else if (t > -r)
			{
				// With r = 0.5 and a head-on move, t = -0.2 means the centre is 0.3 in front of
				// the face, so the sphere already cuts it. At t = -0.5 or less the centre is on or
				// behind the face, which then does not stop this sphere.
				rxHits.Face(px->m_uFaceID, n);
				return false;
			}
		}
	}
	return true;
}

template <class Hits>
void SweepEdges(const Kelvo_Physics_SphereGroup& xGroup, const Kelvo_AVector3& xDirection,
				const Kelvo_Physics_EnvironmentCache& xCache, f32& rfMaxAllowed, Hits& rxHits)
{
	for (const Kelvo_Physics_EnvironmentCache_Edge* px = xCache.GetEdgeList(); px; px = px->m_pxNext)
	{
		const Kelvo_AVector3& E0 = Kelvo_Physics_Environment::GetVertex(px->m_uEdgeVertex0ID);
		const Kelvo_AVector3& E1 = Kelvo_Physics_Environment::GetVertex(px->m_uEdgeVertex1ID);
		for (u32 i = 0; i < xGroup.m_uNumberOfSpheres; ++i)
		{
			const Kelvo_AVector3& s = xGroup.m_axSphereCentres[i];
			Kelvo_AVector3 Q;
			f32 f = 1.0f;
			// The swept segment is already cut to the allowed distance, so f is a fraction of
			// that: with 2 left and f = 0.25, contact is at 0.5 and the next test covers 0.5 only.
			if (!Kelvo_Physics_System::SweptSphereVsEdge(xGroup.m_fRadius, s, xDirection * rfMaxAllowed, E0, E1, Q, f))
				continue;
			const f32 fSuggested = f * rfMaxAllowed;
			if (!(fSuggested < rfMaxAllowed))
				continue;
			rfMaxAllowed = fSuggested;
			// From the touched point towards the sphere's centre at the moment of contact.
			Kelvo_AVector3 n = s + xDirection * fSuggested - Q;
			n.Normalise();
			rxHits.Edge(n, E0, E1);
		}
	}
}

template <class Hits>
f32 Sweep(const Kelvo_Physics_SphereGroup& xGroup, const Kelvo_AVector3& xDirection, f32 fDistance,
		  const Kelvo_Physics_EnvironmentCache& xCache, Hits& rxHits)
{
	f32 fMaxAllowed = fDistance;
	// Ending here keeps the blocking face as the recorded hit, since no edge can replace it.
	if (!SweepFaces(xGroup, xDirection, xCache, fMaxAllowed, rxHits))
		return 0.0f;
	SweepEdges(xGroup, xDirection, xCache, fMaxAllowed, rxHits);
	// The exact comparison works because the value changes only when a hit shortens it. Contact at
	// 0.5 returns 0.495, and contact at 0.003 returns 0 rather than a step backwards.
	if (fMaxAllowed != fDistance)
		fMaxAllowed = Kelvo_Maths::Max(0.0f, fMaxAllowed - Kelvo_Physics_SphereGroup::kfBackOff);
	return fMaxAllowed;
}
} // namespace

Kelvo_Physics_SphereGroup::Kelvo_Physics_SphereGroup(const Kelvo_Physics_RigidBodyInstance& xInstance)
{
	const Kelvo_AVector3 h = xInstance.GetHalfExtents();
	const Kelvo_AVector3& c = xInstance.m_xCentreOfMass;
	switch (xInstance.m_eCollisionProxy)
	{
	case COLLISION_PROXY_SPHERESTACK:
		SetStack(c, xInstance.m_xInstanceOrientation, h);
		break;
	case COLLISION_PROXY_SPHERE:
		SetSphere(c, Kelvo_Maths::Max(h.m_fX, Kelvo_Maths::Max(h.m_fY, h.m_fZ)));
		break;
	default:
		SetSphere(c, 0.5f * Kelvo_Maths::Min(h.m_fX, Kelvo_Maths::Min(h.m_fY, h.m_fZ)));
		break;
	}
}

Kelvo_Physics_SphereGroup::Kelvo_Physics_SphereGroup(const Kelvo_OBB& xBox, bool bSphereStack)
{
	if (bSphereStack)
		SetStack(xBox.m_xCentre, xBox.m_xOrientation, xBox.m_xHalfExtents);
	else
		SetSphere(xBox.m_xCentre, xBox.GetMaximumHalfExtent());
}

// Writes only the first centre, so readers must stop at m_uNumberOfSpheres.
void Kelvo_Physics_SphereGroup::SetSphere(const Kelvo_AVector3& xCentre, f32 fRadius)
{
	m_uNumberOfSpheres = 1;
	m_fRadius = fRadius;
	m_axSphereCentres[0] = xCentre;
}

void Kelvo_Physics_SphereGroup::SetStack(const Kelvo_AVector3& xCentre, const Kelvo_AMatrix3x3& M,
										 const Kelvo_AVector3& h)
{
	const f32 hx = h.m_fX, hy = h.m_fY, hz = h.m_fZ;
	f32 H, r;
	const Kelvo_AVector3* pxAxis;
	if (hx > hy && hx > hz)
	{
		H = hx;
		r = Kelvo_Maths::Max(hy, hz);
		pxAxis = &M.m_xCol1;
	}
	else if (hy > hz)
	{
		H = hy;
		r = Kelvo_Maths::Max(hx, hz);
		pxAxis = &M.m_xCol2;
	}
	else
	{
		H = hz;
		r = Kelvo_Maths::Max(hx, hy);
		pxAxis = &M.m_xCol3;
	}
	m_fRadius = r;
	m_uNumberOfSpheres = StackCount(H, r);
	// For half extents (1, 4, 1.5), H = 4 and r = 1.5 give 3 spheres: the first sits at 2.5 along
	// the y axis and the step is -2.5, so the centres are at 2.5, 0 and -2.5. Each end sphere
	// reaches 2.5 + 1.5 = 4. When H equals r the step is zero and both spheres coincide.
	const Kelvo_AVector3 xFirst = xCentre + *pxAxis * (H - r);
	const Kelvo_AVector3 xStep = *pxAxis * (-2.0f * (H - r) / static_cast<f32>(m_uNumberOfSpheres - 1));
	for (u32 i = 0; i < m_uNumberOfSpheres; ++i)
		m_axSphereCentres[i] = xFirst + xStep * static_cast<f32>(i);
}

f32 Kelvo_Physics_SphereGroup::SweptSpheresVsEnvironment(const Kelvo_AVector3& xDirection, f32 fDistance,
														  const Kelvo_Physics_EnvironmentCache& xEnvCache,
														  Kelvo_AVector3& xLastCollisionNormal,
														  u32& uLastCollisionFaceID, bool& bHitEdge) const
{
	NearestHit xHits(xLastCollisionNormal, uLastCollisionFaceID, bHitEdge);
	return Sweep(*this, xDirection, fDistance, xEnvCache, xHits);
}

f32 Kelvo_Physics_SphereGroup::SweptSpheresVsEnvironment(const Kelvo_AVector3& xDirection, f32 fDistance,
														  const Kelvo_Physics_EnvironmentCache& xEnvCache,
														  Kelvo_Physics_CollisionData* pxCollisionData,
														  u32& uNumberOfCollisions,
														  u32 uMaxNumberOfCollisionsToRecord) const
{
	// The count is not cleared here, so a caller that uses it to tell a hit from a miss must set
	// it to 0 first.
	SeveralHits xHits(xEnvCache, pxCollisionData, uNumberOfCollisions, uMaxNumberOfCollisionsToRecord);
	return Sweep(*this, xDirection, fDistance, xEnvCache, xHits);
}
