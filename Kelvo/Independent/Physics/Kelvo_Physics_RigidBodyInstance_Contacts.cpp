// A body's contacts with the static world: filing contacts into clusters that share a normal, and
// the four tests that find them in the body's environment cache (spheres against faces and edges;
// body corners inside world faces; world corners inside the body; world edges through body edges).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>
#define KELVO_CORNER_LANES 1
#endif

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_ContactCluster.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBody_ObjectMesh.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyDefinition.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_SphereGroup.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Tri.h"

namespace
{
// Only corners whose normal faces into a world face by more than this are tested against it.
const f32 kfCornerFacingFace = -0.1f;

// A cached world triangle with its unit normal.
class WorldFace
{
public:
	explicit WorldFace(const Kelvo_Physics_EnvironmentCache_Face& rxFace)
		: m_xTri(rxFace.m_xTri), m_xNormal(rxFace.m_xUnitNormal)
	{
	}

	// The line from xOrigin along xDirection crosses the triangle from the front at 0 <= t <= fMax.
	bool CrossedFromFront(const Kelvo_AVector3& xOrigin, const Kelvo_AVector3& xDirection, f32 fMax) const
	{
		bool bFront;
		f32 t;
		return Crosses(xOrigin, xDirection, bFront, t) && bFront && t >= 0.0f && t <= fMax;
	}
	bool Crosses(const Kelvo_AVector3& xOrigin, const Kelvo_AVector3& xDirection, bool& rbFront, f32& rt) const
	{
		return Kelvo_Physics_System::RayIntersectsTri(xOrigin, xDirection, m_xTri.m_xV[0], m_xTri.m_xV[1],
													  m_xTri.m_xV[2], rbFront, rt);
	}

	const Kelvo_Physics_Tri& m_xTri;
	const Kelvo_AVector3& m_xNormal;
};

// The body axis of the largest half extent (ties go to the later axis) as the stack's axis: its
// index 0, 1 or 2.
u32 StackAxis(const Kelvo_AVector3& h)
{
	if (h.m_fX > h.m_fY && h.m_fX > h.m_fZ)
		return 0;
	return h.m_fY > h.m_fZ ? 1 : 2;
}

f32 Component(const Kelvo_AVector3& v, u32 uAxis) { return uAxis == 0 ? v.m_fX : (uAxis == 1 ? v.m_fY : v.m_fZ); }

const Kelvo_AVector3& Column(const Kelvo_AMatrix3x3& M, u32 uAxis)
{
	return uAxis == 0 ? M.m_xCol1 : (uAxis == 1 ? M.m_xCol2 : M.m_xCol3);
}

typedef Kelvo_Physics_RigidBodyInstance Body;

// The line from the centre of mass along the stack's axis a (half length L) against a face: crossed
// from the front within L ahead, or from the back within L behind.
void TestStackAxisAgainstFace(Body& rxBody, const WorldFace& xFace, u32 uFaceID, const Kelvo_AVector3& a, f32 L)
{
	bool bFront;
	f32 t;
	if (!xFace.Crosses(rxBody.m_xCentreOfMass, a, bFront, t))
		return;
	const Kelvo_AVector3 xPoint = rxBody.m_xCentreOfMass + a * t;
	if (bFront && t >= 0.0f && L - t > 0.0f)
	{
		rxBody.AddContactPosition(xPoint, -a, L - t);
		rxBody.AddEnvironmentCollisionReport(uFaceID, -a);
	}
	else if (!bFront && t < 0.0f && L + t > 0.0f)
	{
		rxBody.AddContactPosition(xPoint, a, L + t);
		rxBody.AddEnvironmentCollisionReport(uFaceID, a);
	}
}

void TestSpheresAgainstEdge(Body& rxBody, const Kelvo_Physics_SphereGroup& xGroup, const Kelvo_AVector3& A,
							const Kelvo_AVector3& B)
{
	const f32 r = xGroup.GetSphereRadius();
	for (u32 i = 0; i < xGroup.GetNumberOfSpheres(); ++i)
	{
		const Kelvo_AVector3& c = xGroup.GetSphereCentres()[i];
		Kelvo_AVector3 q;
		Kelvo_Maths::GetNearestPointOnLineSegment(A, B, c, q);
		const Kelvo_AVector3 d = c - q;
		const f32 fSquared = d.MagnitudeSquared();
		if (fSquared > 0.0f && fSquared < r * r)
		{
			const f32 fDistance = Kelvo_Maths::Sqrt(fSquared);
			rxBody.AddContactPosition(q, d / fDistance, r - fDistance);
		}
	}
}

// How far a body corner lies behind the face's plane (negative in front).
f32 CornerDepth(const Body& rxBody, const WorldFace& xFace, u32 uVertex)
{
	return (xFace.m_xTri.m_xV[0] - rxBody.m_pxObjectVertexPosition[uVertex]) * xFace.m_xNormal;
}

// A body corner (facing into the face) that lies behind the face's plane and reached it over the
// step or lies beyond it as seen from the centre of mass. True when a contact was added.
bool TestCornerAgainstFace(Body& rxBody, const WorldFace& xFace, u32 uVertex)
{
	const Kelvo_AVector3& n = xFace.m_xNormal;
	const Kelvo_AVector3& p = rxBody.m_pxObjectVertexPosition[uVertex];
	const Kelvo_AVector3& q = rxBody.m_pxObjectVertexPrevPosition[uVertex];
	const f32 fDepth = CornerDepth(rxBody, xFace, uVertex);
	if (!(fDepth >= 0.0f))
		return false;
	// Swept: the corner's path over the step, from one step's length before where it was.
	Kelvo_AVector3 d = p - q;
	const f32 fLength = d.NormaliseReturningMagnitude();
	bool bHit = fLength != 0.0f && xFace.CrossedFromFront(q - d * fLength, d, 2.0f * fLength);
	if (!bHit)
	{
		Kelvo_AVector3 e = p - rxBody.m_xCentreOfMass;
		const f32 s = e.NormaliseReturningMagnitude();
		bHit = s != 0.0f && xFace.CrossedFromFront(rxBody.m_xCentreOfMass, e, s);
	}
	if (bHit)
		rxBody.AddContactPosition(p, n, fDepth);
	return bHit;
}

#ifdef KELVO_CORNER_LANES
// The corner test below is compiled for AVX2 (256-bit lanes, no fused operations) and used where the
// processor has it; elsewhere the plain loop runs.
#pragma GCC push_options
#pragma GCC target("avx2")
// A body's corners and their normals (in body space) eight to a register, for the first two tests of a
// corner against a face worked eight corners at a time: the same sums in the same order as
// Kelvo_AVector3's dot product, so the same answers as the corner-by-corner tests.
class CornerLanes
{
public:
	static constexpr u32 kuMostCorners = 32;
	static constexpr u32 kuWidth = 8;

	CornerLanes(const Body& rxBody, const Kelvo_Physics_RigidBody_ObjectMesh& rxMesh)
		: m_uCorners(rxMesh.GetNumberOfVertices())
	{
		for (u32 i = 0; i < RoundedUp(); ++i)
		{
			const bool bReal = i < m_uCorners;
			const Kelvo_AVector3 p = bReal ? rxBody.m_pxObjectVertexPosition[i] : Kelvo_AVector3(0.0f, 0.0f, 0.0f);
			const Kelvo_AVector3 q = bReal ? rxBody.m_pxObjectVertexPrevPosition[i] : Kelvo_AVector3(0.0f, 0.0f, 0.0f);
			const Kelvo_AVector3 n = bReal ? rxMesh.GetVertexNormal(i) : Kelvo_AVector3(0.0f, 0.0f, 0.0f);
			m_afPX[i] = p.m_fX, m_afPY[i] = p.m_fY, m_afPZ[i] = p.m_fZ;
			m_afQX[i] = q.m_fX, m_afQY[i] = q.m_fY, m_afQZ[i] = q.m_fZ;
			m_afNX[i] = n.m_fX, m_afNY[i] = n.m_fY, m_afNZ[i] = n.m_fZ;
		}
	}

	// A bit for each corner whose normal faces into the face (by more than kfCornerFacingFace, the
	// face's normal taken into body space as xBodyNormal) and that lies on or behind its plane.
	u32 FacingFromBehind(const WorldFace& xFace, const Kelvo_AVector3& xBodyNormal) const
	{
		const Kelvo_AVector3& n = xFace.m_xNormal;
		const Kelvo_AVector3& V0 = xFace.m_xTri.m_xV[0];
		const __m256 bx = _mm256_set1_ps(xBodyNormal.m_fX), by = _mm256_set1_ps(xBodyNormal.m_fY),
					 bz = _mm256_set1_ps(xBodyNormal.m_fZ);
		const __m256 nx = _mm256_set1_ps(n.m_fX), ny = _mm256_set1_ps(n.m_fY), nz = _mm256_set1_ps(n.m_fZ);
		const __m256 vx = _mm256_set1_ps(V0.m_fX), vy = _mm256_set1_ps(V0.m_fY), vz = _mm256_set1_ps(V0.m_fZ);
		const __m256 xFacing = _mm256_set1_ps(kfCornerFacingFace), xZero = _mm256_setzero_ps();
		u32 uBits = 0;
		for (u32 i = 0; i < RoundedUp(); i += kuWidth)
		{
			const __m256 fFacing =
				_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_load_ps(m_afNX + i), bx), _mm256_mul_ps(_mm256_load_ps(m_afNY + i), by)),
							  _mm256_mul_ps(_mm256_load_ps(m_afNZ + i), bz));
			const __m256 fDepth = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(vx, _mm256_load_ps(m_afPX + i)), nx),
															  _mm256_mul_ps(_mm256_sub_ps(vy, _mm256_load_ps(m_afPY + i)), ny)),
												_mm256_mul_ps(_mm256_sub_ps(vz, _mm256_load_ps(m_afPZ + i)), nz));
			const __m256 xBoth = _mm256_and_ps(_mm256_cmp_ps(fFacing, xFacing, _CMP_NGE_UQ), _mm256_cmp_ps(fDepth, xZero, _CMP_GE_OQ));
			uBits |= u32(_mm256_movemask_ps(xBoth)) << i;
		}
		return m_uCorners == 32 ? uBits : uBits & ((1u << m_uCorners) - 1);
	}

	// Of the candidate corners, a bit for each that TestCornerAgainstFace would take as touching the
	// face: eight corners at a time, both of its lines tested for each and the tests joined by masks
	// (which test fails first is hard to foresee). The same sums in the same order, so the same
	// answers; a corner's contact changes none of the positions the others are tested with.
	// The lines are made at the first face that asks, with their square roots and divisions: a body
	// none of whose faces has a candidate corner makes none, and the lines serve every face.
	u32 Touching(const Body& rxBody, const WorldFace& xFace, u32 uCandidates)
	{
		if (!m_bLinesMade)
		{
			MakeLines(rxBody);
			m_bLinesMade = true;
		}
		const Lanes c = Lanes::Splat(rxBody.m_xCentreOfMass);
		const Triangle xTri(xFace);
		u32 uBits = 0;
		for (u32 i = 0; i < RoundedUp(); i += kuWidth)
		{
			if (!((uCandidates >> i) & 0xFFu))
				continue;
			const CornerLines& rxLines = m_axLines[i / kuWidth];
			const __m256 xSwept = _mm256_and_ps(rxLines.m_xSweptUsable,
												xTri.CrossedFromFront(rxLines.m_xSweptFrom, rxLines.m_xSweptAlong, rxLines.m_fSweptMax));
			const __m256 xOut = _mm256_and_ps(rxLines.m_xOutUsable, xTri.CrossedFromFront(c, rxLines.m_xOutAlong, rxLines.m_fOutMax));
			uBits |= u32(_mm256_movemask_ps(_mm256_or_ps(xSwept, xOut))) << i;
		}
		return uBits & uCandidates;
	}

private:
	// Three coordinates, eight lanes each.
	struct Lanes
	{
		__m256 x, y, z;
		static Lanes Splat(const Kelvo_AVector3& v)
		{
			return {_mm256_set1_ps(v.m_fX), _mm256_set1_ps(v.m_fY), _mm256_set1_ps(v.m_fZ)};
		}
		Lanes operator-(const Lanes& b) const { return {_mm256_sub_ps(x, b.x), _mm256_sub_ps(y, b.y), _mm256_sub_ps(z, b.z)}; }
		Lanes operator*(__m256 f) const { return {_mm256_mul_ps(x, f), _mm256_mul_ps(y, f), _mm256_mul_ps(z, f)}; }
		Lanes operator^(const Lanes& b) const
		{
			return {_mm256_sub_ps(_mm256_mul_ps(y, b.z), _mm256_mul_ps(z, b.y)),
					_mm256_sub_ps(_mm256_mul_ps(z, b.x), _mm256_mul_ps(x, b.z)),
					_mm256_sub_ps(_mm256_mul_ps(x, b.y), _mm256_mul_ps(y, b.x))};
		}
		static __m256 Dot(const Lanes& a, const Lanes& b)
		{
			return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(a.x, b.x), _mm256_mul_ps(a.y, b.y)), _mm256_mul_ps(a.z, b.z));
		}
	};

	// A face's corner and edges spread to the lanes once for all its corners' lines.
	struct Triangle
	{
		explicit Triangle(const WorldFace& xFace)
			: m_xT0(Lanes::Splat(xFace.m_xTri.m_xV[0])), m_xE1(Lanes::Splat(xFace.m_xTri.m_xV[1] - xFace.m_xTri.m_xV[0])),
			  m_xE2(Lanes::Splat(xFace.m_xTri.m_xV[2] - xFace.m_xTri.m_xV[0]))
		{
		}
		// WorldFace::CrossedFromFront in eight lanes, the ray test's sums in its order; a lane whose
		// sums hold a NaN fails, as there.
		__m256 CrossedFromFront(const Lanes& o, const Lanes& beta, __m256 fMax) const
		{
			const __m256 xZero = _mm256_setzero_ps(), xOne = _mm256_set1_ps(1.0f);
			const __m256 xTolerance = _mm256_set1_ps(Kelvo_Physics_System::kfRayParallelTolerance);
			const __m256 xLessTolerance = _mm256_set1_ps(-Kelvo_Physics_System::kfRayParallelTolerance);
			const Lanes p = beta ^ m_xE2;
			const __m256 a = Lanes::Dot(m_xE1, p);
			const __m256 f = _mm256_div_ps(xOne, a);
			const Lanes s = o - m_xT0;
			const __m256 u = _mm256_mul_ps(f, Lanes::Dot(s, p));
			const Lanes q = s ^ m_xE1;
			const __m256 v = _mm256_mul_ps(f, Lanes::Dot(beta, q));
			const __m256 t = _mm256_mul_ps(f, Lanes::Dot(m_xE2, q));
			const __m256 xParallel =
				_mm256_and_ps(_mm256_cmp_ps(a, xLessTolerance, _CMP_GT_OQ), _mm256_cmp_ps(a, xTolerance, _CMP_LT_OQ));
			const __m256 xOutside =
				_mm256_or_ps(_mm256_or_ps(_mm256_cmp_ps(u, xZero, _CMP_LT_OQ), _mm256_cmp_ps(u, xOne, _CMP_GT_OQ)),
							 _mm256_or_ps(_mm256_cmp_ps(v, xZero, _CMP_LT_OQ), _mm256_cmp_ps(_mm256_add_ps(u, v), xOne, _CMP_GT_OQ)));
			const __m256 xAhead = _mm256_and_ps(_mm256_cmp_ps(f, xZero, _CMP_GE_OQ),
												_mm256_and_ps(_mm256_cmp_ps(t, xZero, _CMP_GE_OQ), _mm256_cmp_ps(t, fMax, _CMP_LE_OQ)));
			return _mm256_andnot_ps(_mm256_or_ps(xParallel, xOutside), xAhead);
		}
		Lanes m_xT0, m_xE1, m_xE2;
	};

	// The two lines TestCornerAgainstFace tries for eight corners, the same for every face: the
	// corner's path over the step, from one step's length before where it was, and the line from the
	// centre of mass out to the corner. A line is usable where its length is not zero.
	struct CornerLines
	{
		Lanes m_xSweptFrom, m_xSweptAlong, m_xOutAlong;
		__m256 m_fSweptMax, m_xSweptUsable, m_fOutMax, m_xOutUsable;
	};

	void MakeLines(const Body& rxBody)
	{
		const Lanes c = Lanes::Splat(rxBody.m_xCentreOfMass);
		const __m256 xZero = _mm256_setzero_ps(), xOne = _mm256_set1_ps(1.0f), xTwo = _mm256_set1_ps(2.0f);
		for (u32 i = 0; i < RoundedUp(); i += kuWidth)
		{
			CornerLines& rxLines = m_axLines[i / kuWidth];
			const Lanes p{_mm256_load_ps(m_afPX + i), _mm256_load_ps(m_afPY + i), _mm256_load_ps(m_afPZ + i)};
			const Lanes q{_mm256_load_ps(m_afQX + i), _mm256_load_ps(m_afQY + i), _mm256_load_ps(m_afQZ + i)};
			Lanes d = p - q;
			const __m256 fLength = _mm256_sqrt_ps(Lanes::Dot(d, d));
			d = d * _mm256_div_ps(xOne, fLength);
			rxLines.m_xSweptFrom = q - d * fLength;
			rxLines.m_xSweptAlong = d;
			rxLines.m_fSweptMax = _mm256_mul_ps(xTwo, fLength);
			rxLines.m_xSweptUsable = _mm256_cmp_ps(fLength, xZero, _CMP_NEQ_UQ);
			Lanes e = p - c;
			const __m256 s = _mm256_sqrt_ps(Lanes::Dot(e, e));
			rxLines.m_xOutAlong = e * _mm256_div_ps(xOne, s);
			rxLines.m_fOutMax = s;
			rxLines.m_xOutUsable = _mm256_cmp_ps(s, xZero, _CMP_NEQ_UQ);
		}
	}

	u32 RoundedUp() const { return (m_uCorners + kuWidth - 1) & ~(kuWidth - 1); }

	u32 m_uCorners;
	bool m_bLinesMade = false;
	alignas(32) f32 m_afPX[kuMostCorners], m_afPY[kuMostCorners], m_afPZ[kuMostCorners];
	alignas(32) f32 m_afQX[kuMostCorners], m_afQY[kuMostCorners], m_afQZ[kuMostCorners];
	alignas(32) f32 m_afNX[kuMostCorners], m_afNY[kuMostCorners], m_afNZ[kuMostCorners];
	CornerLines m_axLines[kuMostCorners / kuWidth];
};

// TestForNewContacts_ObjectVertices for a body of at most CornerLanes::kuMostCorners corners, its
// corners tested against each cached face eight at a time.
void TestCornersInLanes(Body& rxBody, const Kelvo_Physics_RigidBody_ObjectMesh& rxMesh)
{
	CornerLanes xLanes(rxBody, rxMesh);
	for (const Kelvo_Physics_EnvironmentCache_Face* pxFace = rxBody.m_xEnvironmentCache.GetFaceList(); pxFace;
		 pxFace = pxFace->m_pxNext)
	{
		const WorldFace xFace(*pxFace);
		// Only a corner facing the face from behind its plane can touch it: a face without one adds
		// nothing whatever the box test would say, so the cheaper test goes first.
		const u32 uCandidates = xLanes.FacingFromBehind(xFace, rxBody.m_xInstanceOrientation.ApplyTranspose(xFace.m_xNormal));
		if (!uCandidates)
			continue;
		// The corners left out face away or lie in front: the test would add nothing for them. Of the
		// two remaining tests, which answer alike in either order, the corners' lines go before the
		// face's overlap with the test box: most faces that pass the box test have no corner through
		// them, and few that have one fail it.
		u32 uTouching = xLanes.Touching(rxBody, xFace, uCandidates);
		if (!uTouching)
			continue;
		const Kelvo_Physics_Tri& rxTri = xFace.m_xTri;
		if (!Kelvo_Physics_Environment::DoesFaceIntersectAABB(rxTri.m_xV[0], rxTri.m_xV[1], rxTri.m_xV[2],
															  rxBody.m_xBoundingBox))
			continue;
		for (; uTouching; uTouching &= uTouching - 1)
		{
			const u32 i = u32(__builtin_ctz(uTouching));
			rxBody.AddContactPosition(rxBody.m_pxObjectVertexPosition[i], xFace.m_xNormal, CornerDepth(rxBody, xFace, i));
			rxBody.AddEnvironmentCollisionReport(pxFace->m_uFaceID, xFace.m_xNormal);
		}
	}
}
#pragma GCC pop_options

const bool g_bCornerLanes = __builtin_cpu_supports("avx2");
#endif

// A body edge a..b (outward normal given) against a world edge A..B that passes through the triangle
// of a, b and the centre of mass: the contact at the body edge's closest point, along the common
// perpendicular turned into the body.
void TestEdgeAgainstWorldEdge(Body& rxBody, const Kelvo_AVector3& a, const Kelvo_AVector3& b,
							  const Kelvo_AVector3& xOutwards, const Kelvo_AVector3& A, const Kelvo_AVector3& B)
{
	if (!Kelvo_Physics_Environment::DoesEdgeIntersectAABB(A, B, rxBody.m_xBoundingBox))
		return;
	const Kelvo_AVector3 E = B - A;
	Kelvo_AVector3 u = E;
	const f32 s = u.NormaliseReturningMagnitude();
	bool bFront;
	f32 t;
	if (!Kelvo_Physics_System::RayIntersectsTri(A, u, a, b, rxBody.m_xCentreOfMass, bFront, t) || t < 0.0f || t > s)
		return;
	f32 fSigma, fTau;
	if (!Kelvo_Physics_System::SmallestVectorBetweenTwoLines(a, b, A, B, fSigma, fTau))
		return;
	const Kelvo_AVector3 xOnBody = a + (b - a) * fSigma;
	const Kelvo_AVector3 xOnWorld = A + E * fTau;
	Kelvo_AVector3 N = E ^ (b - a);
	N.Normalise();
	if (N * xOutwards > 0.0f)
		N = -N;
	const f32 fDepth = (xOnWorld - xOnBody) * N;
	if (fDepth > 0.0f)
		rxBody.AddContactPosition(xOnBody, N, fDepth);
}
} // namespace

void Kelvo_Physics_RigidBodyInstance::AddContactPosition(const Kelvo_AVector3& xPosition, const Kelvo_AVector3& xNormal,
														 f32 fPenetration)
{
	if (m_xStaticContactMemo.m_bRecording)
		RecordStaticContactEvent(xPosition, xNormal, fPenetration, 0, false);
	if (xNormal * GetGravityDirection() < kfFloorCosine)
		m_bIsInContactWithFloor = true;
	m_bHasHitSomething = true;
	for (Kelvo_Physics_ContactCluster* px = m_xContactClusterList.m_pxClusterHead; px; px = px->m_pxNextCluster)
		if (px->AddContactPosition(xPosition, xNormal, fPenetration, m_xCentreOfMass))
			return;
	Kelvo_Physics_ContactCluster* pxCluster = Kelvo_Physics_ContactCluster::Create();
	if (!pxCluster)
		return;
	pxCluster->AddContactPosition(xPosition, xNormal, fPenetration, m_xCentreOfMass);
	pxCluster->m_pxNextCluster = m_xContactClusterList.m_pxClusterHead;
	m_xContactClusterList.m_pxClusterHead = pxCluster;
}

void Kelvo_Physics_RigidBodyInstance::TestForNewContacts_SphereStack()
{
	const Kelvo_Physics_SphereGroup xGroup(*this);
	const f32 r = xGroup.GetSphereRadius();
	const bool bStack = xGroup.GetNumberOfSpheres() >= 2;
	const Kelvo_AVector3 h = GetHalfExtents();
	const u32 uAxis = StackAxis(h);
	const f32 L = Component(h, uAxis);
	const Kelvo_AVector3& a = Column(m_xInstanceOrientation, uAxis);
	for (const Kelvo_Physics_EnvironmentCache_Face* pxFace = m_xEnvironmentCache.GetFaceList(); pxFace;
		 pxFace = pxFace->m_pxNext)
	{
		const WorldFace xFace(*pxFace);
		const Kelvo_AVector3& n = xFace.m_xNormal;
		for (u32 i = 0; i < xGroup.GetNumberOfSpheres(); ++i)
		{
			const Kelvo_AVector3& c = xGroup.GetSphereCentres()[i];
			bool bFront;
			f32 t;
			if (xFace.Crosses(c, -n, bFront, t) && bFront && t >= 0.0f && r - t > 0.0f)
			{
				AddContactPosition(c - n * t, n, r - t);
				AddEnvironmentCollisionReport(pxFace->m_uFaceID, n);
			}
		}
		if (bStack)
			TestStackAxisAgainstFace(*this, xFace, pxFace->m_uFaceID, a, L);
	}
	for (const Kelvo_Physics_EnvironmentCache_Edge* pxEdge = m_xEnvironmentCache.GetEdgeList(); pxEdge;
		 pxEdge = pxEdge->m_pxNext)
		TestSpheresAgainstEdge(*this, xGroup, Kelvo_Physics_Environment::GetVertex(pxEdge->m_uEdgeVertex0ID),
							   Kelvo_Physics_Environment::GetVertex(pxEdge->m_uEdgeVertex1ID));
}

void Kelvo_Physics_RigidBodyInstance::TestForNewContacts_ObjectVertices()
{
	const Kelvo_Physics_RigidBody_ObjectMesh& rxMesh = *m_pxDefinition->GetObjectMesh();
	const u32 uVertices = rxMesh.GetNumberOfVertices();
	if (!m_xEnvironmentCache.GetFaceList() || uVertices == 0)
		return;
#ifdef KELVO_CORNER_LANES
	if (uVertices <= CornerLanes::kuMostCorners && g_bCornerLanes && Kelvo_Physics_System::s_bVectorLanes)
		return TestCornersInLanes(*this, rxMesh);
#endif
	for (const Kelvo_Physics_EnvironmentCache_Face* pxFace = m_xEnvironmentCache.GetFaceList(); pxFace;
		 pxFace = pxFace->m_pxNext)
	{
		const WorldFace xFace(*pxFace);
		// The face normal in body space: (R.corner normal) . n is corner normal . (Rt.n).
		const Kelvo_AVector3 xBodyNormal = m_xInstanceOrientation.ApplyTranspose(xFace.m_xNormal);
		const auto Faces = [&](u32 i) { return !(rxMesh.GetVertexNormal(i) * xBodyNormal >= kfCornerFacingFace); };
		u32 uFirst = 0;
		while (uFirst < uVertices && !(Faces(uFirst) && CornerDepth(*this, xFace, uFirst) >= 0.0f))
			++uFirst;
		if (uFirst == uVertices)
			continue;
		const Kelvo_Physics_Tri& rxTri = xFace.m_xTri;
		if (!Kelvo_Physics_Environment::DoesFaceIntersectAABB(rxTri.m_xV[0], rxTri.m_xV[1], rxTri.m_xV[2],
															  m_xBoundingBox))
			continue;
		for (u32 i = uFirst; i < uVertices; ++i)
			if (Faces(i) && TestCornerAgainstFace(*this, xFace, i))
				AddEnvironmentCollisionReport(pxFace->m_uFaceID, xFace.m_xNormal);
	}
}

void Kelvo_Physics_RigidBodyInstance::TestForNewContacts_EnvironmentVertices()
{
	const Kelvo_Physics_RigidBody_ObjectMesh& rxMesh = *m_pxDefinition->GetObjectMesh();
	for (const Kelvo_Physics_EnvironmentCache_Vertex* pxVertex = m_xEnvironmentCache.GetVertexList(); pxVertex;
		 pxVertex = pxVertex->m_pxNext)
	{
		const Kelvo_AVector3& v = Kelvo_Physics_Environment::GetVertex(pxVertex->m_uVertexID);
		if (!m_xBoundingBox.Contains(v.ToVector3()))
			continue;
		// The body face whose plane v lies least deep behind; v is outside when it is in front of any.
		f32 fBest = 0.0f;
		Kelvo_AVector3 xBestNormal(0.0f, 0.0f, 0.0f);
		bool bInside = true;
		for (u32 j = 0; j < rxMesh.GetNumberOfFaces() && bInside; ++j)
		{
			const Kelvo_AVector3 nj = rxMesh.GetFaceNormal(j) * m_xInstanceOrientation;
			const f32 dj = (m_pxObjectVertexPosition[rxMesh.GetFaceVertexIndex(j, 0)] - v) * nj;
			bInside = dj >= 0.0f;
			if (bInside && (j == 0 || dj < fBest))
			{
				fBest = dj;
				xBestNormal = nj;
			}
		}
		if (bInside && rxMesh.GetNumberOfFaces() != 0)
			AddContactPosition(v, -xBestNormal, fBest);
	}
}

void Kelvo_Physics_RigidBodyInstance::TestForNewContacts_Edges()
{
	if (!m_xEnvironmentCache.GetEdgeList())
		return;
	const Kelvo_Physics_RigidBody_ObjectMesh& rxMesh = *m_pxDefinition->GetObjectMesh();
	for (u32 uEdge = 0; uEdge < rxMesh.GetNumberOfEdges(); ++uEdge)
	{
		const Kelvo_Physics_RigidBody_ObjectEdge& rxEdge = rxMesh.GetEdge(uEdge);
		const Kelvo_AVector3& a = m_pxObjectVertexPosition[rxEdge.m_FirstVertexIndex];
		const Kelvo_AVector3& b = m_pxObjectVertexPosition[rxEdge.m_SecondVertexIndex];
		const Kelvo_AVector3 xOutwards = rxEdge.m_xNormal * m_xInstanceOrientation;
		for (const Kelvo_Physics_EnvironmentCache_Edge* px = m_xEnvironmentCache.GetEdgeList(); px; px = px->m_pxNext)
			TestEdgeAgainstWorldEdge(*this, a, b, xOutwards, Kelvo_Physics_Environment::GetVertex(px->m_uEdgeVertex0ID),
									 Kelvo_Physics_Environment::GetVertex(px->m_uEdgeVertex1ID));
	}
}
