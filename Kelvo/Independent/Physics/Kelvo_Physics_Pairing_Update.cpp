// One pass of a pairing: the choice of contact finder by the bodies' proxies, the swept box test of
// two boxes and the stepped sphere test of a box and a sphere.
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KELVO_SWEPT_AXES_WIDE 1
#endif

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_OBB.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_CCD.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Pairing.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyDefinition.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

namespace
{
typedef Kelvo_Physics_RigidBodyInstance Body;

const u32 kuCandidateAxes = 15;
const u32 kuNoAxis = 15;
// Swept box test: axes shorter than this (squared, unscaled) are skipped; relative speeds along an
// axis below kfStill count as none.
const f32 kfShortAxis = 0.001f;
const f32 kfStill = 1e-5f;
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

// A box's centre of mass, axes and half extents, read once for the fifteen projections of the swept
// test (the projection of Kelvo_Physics_RigidBodyInstance::GetCentreAndHalfExtentAlongAxis).
struct ProjectedBox
{
	explicit ProjectedBox(const Body* pxBody)
		: m_xCentre(pxBody->m_xCentreOfMass), m_xR(pxBody->m_xInstanceOrientation),
		  m_fHalfX(pxBody->m_pxDefinition->GetOBBHalfExtentsX()), m_fHalfY(pxBody->m_pxDefinition->GetOBBHalfExtentsY()),
		  m_fHalfZ(pxBody->m_pxDefinition->GetOBBHalfExtentsZ())
	{
	}

	Kelvo_AVector3 m_xCentre;
	Kelvo_AMatrix3x3 m_xR;
	f32 m_fHalfX, m_fHalfY, m_fHalfZ;
};

// The swept separating-axis test over the candidate axes: the nine cross products A.col i x B.col j,
// then A's columns, then B's. Each axis's projections are worked out lane by lane without branches
// (so that the compiler may run four axes at once; the arithmetic of each lane is that of one axis on
// its own), then a scan in axis order makes the test's choices.
struct SweptAxes
{
	static constexpr u32 kuLanes = 16; // the candidates and one unused lane

	SweptAxes(const ProjectedBox& A, const ProjectedBox& B)
	{
		const Kelvo_AVector3* axA[3] = {&A.m_xR.m_xCol1, &A.m_xR.m_xCol2, &A.m_xR.m_xCol3};
		const Kelvo_AVector3* axB[3] = {&B.m_xR.m_xCol1, &B.m_xR.m_xCol2, &B.m_xR.m_xCol3};
		u32 uFirstCross = 0;
#ifdef KELVO_SWEPT_AXES_WIDE
		// The first eight cross products are made by Project, when they are needed.
		if (s_bWideLanes && Kelvo_Physics_System::s_bVectorLanes)
			uFirstCross = 8;
#endif
		for (u32 u = uFirstCross; u < 9; ++u)
			SetAxis(u, *axA[u / 3] ^ *axB[u % 3]);
		for (u32 i = 0; i < 3; ++i)
		{
			SetAxis(9 + i, *axA[i]);
			SetAxis(12 + i, *axB[i]);
		}
		SetAxis(15, Kelvo_AVector3(0.0f, 0.0f, 0.0f));
	}
#ifdef KELVO_SWEPT_AXES_WIDE
	// The first eight cross products, A's column u / 3 with B's column u % 3, in lanes 0 to 7: each
	// matrix's nine floats read as two overlapping rows of eight and spread to the lanes' components,
	// and the products and differences of Kelvo_AVector3's cross product in the same order.
	__attribute__((target("avx2"))) void CrossEight(const Kelvo_AMatrix3x3& RA, const Kelvo_AMatrix3x3& RB)
	{
		static_assert(sizeof(Kelvo_AMatrix3x3) == 9 * sizeof(f32), "a matrix is its nine floats, column by column");
		const f32* pfA = &RA.m_xCol1.m_fX;
		const f32* pfB = &RB.m_xCol1.m_fX;
		const __m256 xA0 = _mm256_loadu_ps(pfA), xA1 = _mm256_loadu_ps(pfA + 1);
		const __m256 xB0 = _mm256_loadu_ps(pfB), xB1 = _mm256_loadu_ps(pfB + 1);
		// Lane u's x component of A's column u / 3 and of B's column u % 3; y is one float on, and z one
		// float on again, which the rows starting one float later reach for the third columns.
		const __m256i xColumnA = _mm256_setr_epi32(0, 0, 0, 3, 3, 3, 6, 6), xColumnB = _mm256_setr_epi32(0, 3, 6, 0, 3, 6, 0, 3);
		const __m256i xNext = _mm256_set1_epi32(1);
		const __m256 ax = _mm256_permutevar8x32_ps(xA0, xColumnA);
		const __m256 ay = _mm256_permutevar8x32_ps(xA0, _mm256_add_epi32(xColumnA, xNext));
		const __m256 az = _mm256_permutevar8x32_ps(xA1, _mm256_add_epi32(xColumnA, xNext));
		const __m256 bx = _mm256_permutevar8x32_ps(xB0, xColumnB);
		const __m256 by = _mm256_permutevar8x32_ps(xB0, _mm256_add_epi32(xColumnB, xNext));
		const __m256 bz = _mm256_permutevar8x32_ps(xB1, _mm256_add_epi32(xColumnB, xNext));
		_mm256_store_ps(m_afX, _mm256_sub_ps(_mm256_mul_ps(ay, bz), _mm256_mul_ps(az, by)));
		_mm256_store_ps(m_afY, _mm256_sub_ps(_mm256_mul_ps(az, bx), _mm256_mul_ps(ax, bz)));
		_mm256_store_ps(m_afZ, _mm256_sub_ps(_mm256_mul_ps(ax, by), _mm256_mul_ps(ay, bx)));
	}
#endif
	void SetAxis(u32 u, const Kelvo_AVector3& v)
	{
		m_afX[u] = v.m_fX;
		m_afY[u] = v.m_fY;
		m_afZ[u] = v.m_fZ;
	}
	Kelvo_AVector3 Axis(u32 u) const { return Kelvo_AVector3(m_afX[u], m_afY[u], m_afZ[u]); }

	// Every lane: usable when not too short; turned to point from B towards A at the step's start
	// (against xAToB) and made unit; both boxes' centres and half extents along it, their Minkowski
	// difference's extent, the relative motion w along it and the times at which the motion enters
	// and leaves the overlap. False when the lanes worked so far already part the boxes, the rest then
	// left unworked: Sweep would answer false whatever they held. In 256-bit lanes the last eight go
	// first (the last cross product and both boxes' own axes, along which most boxes that part do
	// so), and the first eight cross products are made only when those do not part the boxes.
	bool Project(const ProjectedBox& A, const ProjectedBox& B, const Kelvo_AVector3& w, const Kelvo_AVector3& xAToB)
	{
#ifdef KELVO_SWEPT_AXES_WIDE
		if (s_bWideLanes && Kelvo_Physics_System::s_bVectorLanes)
		{
			ProjectEight(8, A, B, w, xAToB);
			if (UsableCandidates() & m_uParted)
				return false;
			CrossEight(A.m_xR, B.m_xR);
			ProjectEight(0, A, B, w, xAToB);
			return true;
		}
#endif
		for (u32 u = 0; u < kuLanes; ++u)
		{
			f32 x = m_afX[u], y = m_afY[u], z = m_afZ[u];
			const f32 fSquared = x * x + y * y + z * z;
			m_uUsable = (m_uUsable & ~(1u << u)) | u32(fSquared >= kfShortAxis) << u;
			const bool bTurn = x * xAToB.m_fX + y * xAToB.m_fY + z * xAToB.m_fZ > 0.0f;
			x = bTurn ? -x : x;
			y = bTurn ? -y : y;
			z = bTurn ? -z : z;
			// Normalise(): turning leaves the squared length as it was.
			const f32 fLength = __builtin_sqrtf(fSquared);
			const f32 fScale = 1.0f / fLength;
			const bool bScale = fLength != 0.0f;
			x = bScale ? x * fScale : x;
			y = bScale ? y * fScale : y;
			z = bScale ? z * fScale : z;
			m_afX[u] = x;
			m_afY[u] = y;
			m_afZ[u] = z;
			const f32 cA = x * A.m_xCentre.m_fX + y * A.m_xCentre.m_fY + z * A.m_xCentre.m_fZ;
			const f32 cB = x * B.m_xCentre.m_fX + y * B.m_xCentre.m_fY + z * B.m_xCentre.m_fZ;
			const f32 hA = HalfExtent(A, x, y, z), hB = HalfExtent(B, x, y, z);
			const f32 v = w.m_fX * x + w.m_fY * y + w.m_fZ * z;
			const f32 fSumMin = cA - cB - hA - hB;
			const f32 fSumMax = cA - cB + hA + hB;
			const bool bMoving = Kelvo_Maths::Abs(v) > kfStill;
			const f32 t1 = bMoving ? (fSumMax + v) / v : 0.0f, t2 = bMoving ? (fSumMin + v) / v : 1.0f;
			const bool bParted = Kelvo_Maths::Max(0.0f, -v) < fSumMin || Kelvo_Maths::Min(0.0f, -v) > fSumMax;
			m_uParted = (m_uParted & ~(1u << u)) | u32(bParted) << u;
			m_afEnter[u] = Kelvo_Maths::Min(t1, t2);
			m_afLeave[u] = Kelvo_Maths::Max(t1, t2);
			m_afOverlap[u] = Kelvo_Maths::Min(fSumMax, -fSumMin);
		}
		return true;
	}
#ifdef KELVO_SWEPT_AXES_WIDE
	// Lanes u to u + 7 at once in AVX registers: every operation of the loop above in the same order,
	// none fused (the target adds no FMA), so that each lane's values are those of the loop.
	__attribute__((target("avx2"))) void ProjectEight(u32 u, const ProjectedBox& A, const ProjectedBox& B,
													   const Kelvo_AVector3& w, const Kelvo_AVector3& xAToB)
	{
		const __m256 xSignBit = _mm256_set1_ps(-0.0f), xZero = _mm256_setzero_ps();
		__m256 x = _mm256_load_ps(m_afX + u), y = _mm256_load_ps(m_afY + u), z = _mm256_load_ps(m_afZ + u);
		const __m256 fSquared = Dot8(x, y, z, x, y, z);
		const int iUsable = _mm256_movemask_ps(_mm256_cmp_ps(fSquared, _mm256_set1_ps(kfShortAxis), _CMP_GE_OQ));
		m_uUsable = (m_uUsable & ~(0xFFu << u)) | u32(iUsable) << u;
		const __m256 xTurn = _mm256_and_ps(
			_mm256_cmp_ps(Dot8(x, y, z, Set8(xAToB.m_fX), Set8(xAToB.m_fY), Set8(xAToB.m_fZ)), xZero, _CMP_GT_OQ), xSignBit);
		x = _mm256_xor_ps(x, xTurn);
		y = _mm256_xor_ps(y, xTurn);
		z = _mm256_xor_ps(z, xTurn);
		const __m256 fLength = _mm256_sqrt_ps(fSquared);
		const __m256 fScale = _mm256_div_ps(_mm256_set1_ps(1.0f), fLength);
		const __m256 xScale = _mm256_cmp_ps(fLength, xZero, _CMP_NEQ_UQ);
		x = _mm256_blendv_ps(x, _mm256_mul_ps(x, fScale), xScale);
		y = _mm256_blendv_ps(y, _mm256_mul_ps(y, fScale), xScale);
		z = _mm256_blendv_ps(z, _mm256_mul_ps(z, fScale), xScale);
		_mm256_store_ps(m_afX + u, x);
		_mm256_store_ps(m_afY + u, y);
		_mm256_store_ps(m_afZ + u, z);
		const __m256 cA = Dot8(x, y, z, Set8(A.m_xCentre.m_fX), Set8(A.m_xCentre.m_fY), Set8(A.m_xCentre.m_fZ));
		const __m256 cB = Dot8(x, y, z, Set8(B.m_xCentre.m_fX), Set8(B.m_xCentre.m_fY), Set8(B.m_xCentre.m_fZ));
		const __m256 hA = HalfExtent8(A, x, y, z), hB = HalfExtent8(B, x, y, z);
		const __m256 v = Dot8(Set8(w.m_fX), Set8(w.m_fY), Set8(w.m_fZ), x, y, z);
		const __m256 fSumMin = _mm256_sub_ps(_mm256_sub_ps(_mm256_sub_ps(cA, cB), hA), hB);
		const __m256 fSumMax = _mm256_add_ps(_mm256_add_ps(_mm256_sub_ps(cA, cB), hA), hB);
		const __m256 xMoving = _mm256_cmp_ps(_mm256_andnot_ps(xSignBit, v), _mm256_set1_ps(kfStill), _CMP_GT_OQ);
		const __m256 t1 = _mm256_blendv_ps(xZero, _mm256_div_ps(_mm256_add_ps(fSumMax, v), v), xMoving);
		const __m256 t2 = _mm256_blendv_ps(_mm256_set1_ps(1.0f), _mm256_div_ps(_mm256_add_ps(fSumMin, v), v), xMoving);
		// The minimum and maximum instructions answer their second operand unless the first is the
		// smaller (the larger): Kelvo_Maths::Min and Max exactly, NaNs and zeros of either sign included.
		const __m256 xMinusV = _mm256_xor_ps(v, xSignBit);
		const __m256 xParted = _mm256_or_ps(_mm256_cmp_ps(_mm256_max_ps(xZero, xMinusV), fSumMin, _CMP_LT_OQ),
											_mm256_cmp_ps(_mm256_min_ps(xZero, xMinusV), fSumMax, _CMP_GT_OQ));
		m_uParted = (m_uParted & ~(0xFFu << u)) | u32(_mm256_movemask_ps(xParted)) << u;
		_mm256_store_ps(m_afEnter + u, _mm256_min_ps(t1, t2));
		_mm256_store_ps(m_afLeave + u, _mm256_max_ps(t1, t2));
		_mm256_store_ps(m_afOverlap + u, _mm256_min_ps(fSumMax, _mm256_xor_ps(fSumMin, xSignBit)));
	}
	__attribute__((target("avx2"), always_inline)) static __m256 Set8(f32 f) { return _mm256_set1_ps(f); }
	// (a0 b0 + a1 b1) + a2 b2, lane by lane.
	__attribute__((target("avx2"), always_inline)) static __m256 Dot8(__m256 a0, __m256 a1, __m256 a2, __m256 b0,
																	 __m256 b1, __m256 b2)
	{
		return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(a0, b0), _mm256_mul_ps(a1, b1)), _mm256_mul_ps(a2, b2));
	}
	__attribute__((target("avx2"), always_inline)) static __m256 HalfExtent8(const ProjectedBox& b, __m256 x, __m256 y,
																			__m256 z)
	{
		const Kelvo_AMatrix3x3& R = b.m_xR;
		const __m256 xSignBit = _mm256_set1_ps(-0.0f);
		const __m256 d1 = _mm256_andnot_ps(xSignBit, Dot8(x, y, z, Set8(R.m_xCol1.m_fX), Set8(R.m_xCol1.m_fY), Set8(R.m_xCol1.m_fZ)));
		const __m256 d2 = _mm256_andnot_ps(xSignBit, Dot8(x, y, z, Set8(R.m_xCol2.m_fX), Set8(R.m_xCol2.m_fY), Set8(R.m_xCol2.m_fZ)));
		const __m256 d3 = _mm256_andnot_ps(xSignBit, Dot8(x, y, z, Set8(R.m_xCol3.m_fX), Set8(R.m_xCol3.m_fY), Set8(R.m_xCol3.m_fZ)));
		return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(d1, Set8(b.m_fHalfX)), _mm256_mul_ps(d2, Set8(b.m_fHalfY))),
							 _mm256_mul_ps(d3, Set8(b.m_fHalfZ)));
	}
	static inline const bool s_bWideLanes = __builtin_cpu_supports("avx2");
#endif
	static f32 HalfExtent(const ProjectedBox& b, f32 x, f32 y, f32 z)
	{
		const Kelvo_AMatrix3x3& R = b.m_xR;
		return Kelvo_Maths::Abs(x * R.m_xCol1.m_fX + y * R.m_xCol1.m_fY + z * R.m_xCol1.m_fZ) * b.m_fHalfX +
			   Kelvo_Maths::Abs(x * R.m_xCol2.m_fX + y * R.m_xCol2.m_fY + z * R.m_xCol2.m_fZ) * b.m_fHalfY +
			   Kelvo_Maths::Abs(x * R.m_xCol3.m_fX + y * R.m_xCol3.m_fY + z * R.m_xCol3.m_fZ) * b.m_fHalfZ;
	}

	// The usable candidate axes, a bit each in axis order.
	u32 UsableCandidates() const { return m_uUsable & ((1u << kuCandidateAxes) - 1); }

	// The scan in axis order; false when the boxes miss each other along an axis during the step. An
	// axis along which the boxes stay apart over the whole step ends the scan with false wherever it
	// lies, so that any such axis answers at once; the others are scanned for the latest entry time and
	// the earliest leaving time.
	bool Sweep()
	{
		if (UsableCandidates() & m_uParted)
			return false;
		for (u32 uAxes = UsableCandidates(); uAxes; uAxes &= uAxes - 1)
		{
			const u32 u = u32(__builtin_ctz(uAxes));
			if (m_afEnter[u] > m_fOverlapMinTime)
			{
				m_fOverlapMinTime = m_afEnter[u];
				m_uBestAxis = u;
			}
			m_fOverlapMaxTime = Kelvo_Maths::Min(m_fOverlapMaxTime, m_afLeave[u]);
			if (m_fOverlapMaxTime < m_fOverlapMinTime)
				return false;
		}
		return true;
	}

	alignas(32) f32 m_afX[kuLanes];
	alignas(32) f32 m_afY[kuLanes];
	alignas(32) f32 m_afZ[kuLanes];
	// Each lane's times of entering and leaving the overlap over the step, and its overlap at the
	// step's end (the smaller of the Minkowski difference's extents on either side).
	alignas(32) f32 m_afEnter[kuLanes];
	alignas(32) f32 m_afLeave[kuLanes];
	alignas(32) f32 m_afOverlap[kuLanes];
	// A bit for each lane: set when the lane's axis is long enough to use.
	u32 m_uUsable = 0;
	// A bit for each lane along which the boxes stay apart over the whole step.
	u32 m_uParted = 0;
	f32 m_fOverlapMinTime = 0.0f;
	f32 m_fOverlapMaxTime = 1.0f;
	u32 m_uBestAxis = kuNoAxis;
};

// For boxes overlapping from the start: the axis of least positive overlap; false when an axis
// shows no overlap at all.
bool ChooseAxisOfLeastOverlap(SweptAxes& rx, f32& rfMinimumDistance)
{
	rx.m_uBestAxis = kuNoAxis;
	rfMinimumDistance = 1e30f;
	for (u32 uAxes = rx.UsableCandidates(); uAxes; uAxes &= uAxes - 1)
	{
		const u32 u = u32(__builtin_ctz(uAxes));
		const f32 d = rx.m_afOverlap[u];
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

// A lower box whose centre moves this far a step or more (a metre a second at 50 steps a second) is
// not still ground for a box standing on it.
const f32 kfStillSupportSpeed = 0.02f;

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
	const Kelvo_AVector3 dA = A->m_xCentreOfMass - A->m_xPreviousCentreOfMass;
	const Kelvo_AVector3 dB = B->m_xCentreOfMass - B->m_xPreviousCentreOfMass;
	const Kelvo_AVector3 xAToB = B->m_xPreviousCentreOfMass - A->m_xPreviousCentreOfMass;
	const ProjectedBox xA(A), xB(B);
	SweptAxes xAxes(xA, xB);
	if (!xAxes.Project(xA, xB, dB - dA, xAToB) || !xAxes.Sweep())
		return false;
	f32 fMinimumDistance = 0.0f;
	const bool bOverlappingAtStart = !(xAxes.m_fOverlapMinTime > 0.0f);
	if (bOverlappingAtStart && !ChooseAxisOfLeastOverlap(xAxes, fMinimumDistance))
		return false;
	if (xAxes.m_uBestAxis == kuNoAxis || xAxes.m_fOverlapMinTime >= 1.0f)
		return false;
	const Kelvo_AVector3 xAxis = xAxes.Axis(xAxes.m_uBestAxis);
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
// floor-like normal, the lower one touched the ground this step or the last and its centre moves
// slower than kfStillSupportSpeed. Solved as a free pair, the upper box would fall a step of gravity
// into the lower one at every step and the shared impulse (the floor then taking away the lower box's
// spin, not the upper one's) would ratchet it towards its overhang until it slid off, and a pile would
// never rest. The upper body stands on the lower one as on the ground instead (AddGroundContacts). A
// lower box that slides or topples is no still ground: taken as one, it threw boxes landing on it off
// the pile as a still slope would, so such a pair is answered as a free pair.
Body* Kelvo_Physics_Pairing::FindBodyStandingOnSupportedBody(const Kelvo_AVector3& xAxis) const
{
	if (!IsBetweenPlainDynamicBodies() || !(Kelvo_Maths::Abs(xAxis.m_fY) > kfFloorNormal))
		return nullptr;
	// The axis points from B towards A, and up is -Y.
	Body* pxUpper = xAxis.m_fY < 0.0f ? m_pxInstanceA : m_pxInstanceB;
	const Body* pxLower = pxUpper == m_pxInstanceA ? m_pxInstanceB : m_pxInstanceA;
	if (!(pxLower->m_xLinearVelocity.Magnitude() < kfStillSupportSpeed))
		return nullptr;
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
