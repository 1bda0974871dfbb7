// The per-body services around every step: orientation constraints, sleep, the collision test box,
// the rendering position, the projection on an axis and the ignore switch.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>
#define KELVO_CORNER_LANES 1
#endif

#include <cstring>

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBody_ObjectMesh.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyDefinition.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

namespace
{
// Sleep: a body is still while its centre of mass moves less than this per step and it turns less
// than kfSleepAngularThreshold per step; after kfTimeToSleep seconds of stillness it sleeps.
const f32 kfSleepLinearThreshold = 0.005f;
const f32 kfSleepAngularThreshold = 0.05f;
const f32 kfTimeToSleep = 1.0f;
// The sine of 11.25 degrees: a self-righting body keeps at most 22.5 degrees of tilt about each axis.
const f32 kfSelfRightingLimit = 0.19509029f;
// The margin by which the environment cache holds more than the test box.
const f32 kfCacheMargin = 0.1f;

// A horizontal unit vector along v; false when v is vertical.
bool Horizontal(const Kelvo_AVector3& v, Kelvo_AVector3& xOut)
{
	xOut.Set(v.m_fX, 0.0f, v.m_fZ);
	return xOut.NormaliseReturningMagnitude() > 0.0f;
}

// The heading stays; pitch and roll are removed.
void LockYAxisToBeVertical(Kelvo_AMatrix3x3& R)
{
	const Kelvo_AVector3 xUpwards(0.0f, 1.0f, 0.0f);
	Kelvo_AVector3 xForwards, xRight;
	if (Horizontal(R.m_xCol3, xForwards))
		xRight = xUpwards ^ xForwards;
	else
	{
		Horizontal(R.m_xCol1, xRight);
		xForwards = xRight ^ xUpwards;
	}
	R = Kelvo_AMatrix3x3(xRight, xUpwards, xForwards);
}

// The rotation that takes world Y to the body's Y is undone and replaced by the same rotation with
// each component of its axis part clamped, both applied in world space, so the heading stays.
void SelfRight(Kelvo_AMatrix3x3& R)
{
	Kelvo_Quat xQuat;
	xQuat.RotationFromAToB(Kelvo_AVector3(0.0f, 1.0f, 0.0f), R.m_xCol2);
	Kelvo_AMatrix3x3 xInverse;
	xQuat.ToMatrix(xInverse);
	xInverse.Transpose();
	Kelvo_Quat xClamped(Kelvo_Maths::ClampToRange(xQuat.x, -kfSelfRightingLimit, kfSelfRightingLimit),
						Kelvo_Maths::ClampToRange(xQuat.y, -kfSelfRightingLimit, kfSelfRightingLimit),
						Kelvo_Maths::ClampToRange(xQuat.z, -kfSelfRightingLimit, kfSelfRightingLimit), 0.0f);
	xClamped.w =
		Kelvo_Maths::Sqrt(1.0f - (xClamped.x * xClamped.x + xClamped.y * xClamped.y + xClamped.z * xClamped.z));
	Kelvo_AMatrix3x3 xLimited;
	xClamped.ToMatrix(xLimited);
	R = xLimited * xInverse * R;
}

#ifdef KELVO_CORNER_LANES
// The corners placed and the box grown around them (and around their previous places, when given)
// with the same sums in the same order as the plain loop, x, y and z in the lanes of one register: a
// corner is ((column 1 vx + column 2 vy) + column 3 vz) + position, and the bounds grow by the
// comparisons of Kelvo_Bounding_Box::Set (maxps and minps keep the bound unless the point passes it).
// Compiled for AVX2, where a coordinate is broadcast, and a vector's three lanes loaded, in one
// instruction each; used where the processor has it.
__attribute__((target("avx2"))) Kelvo_Bounding_Box PlaceCornersInLanes(const Kelvo_Physics_RigidBody_ObjectMesh& rxMesh,
																	  const Kelvo_AMatrix3x3& R, const Kelvo_AVector3& xPosition,
																	  const Kelvo_AVector3* pxPrevVertex,
																	  Kelvo_AVector3* pxVertex, const Kelvo_Bounding_Box& xBox)
{
	const __m128i xThreeLanes = _mm_setr_epi32(-1, -1, -1, 0);
	const __m128 c1 = _mm_maskload_ps(&R.m_xCol1.m_fX, xThreeLanes), c2 = _mm_maskload_ps(&R.m_xCol2.m_fX, xThreeLanes),
				 c3 = _mm_maskload_ps(&R.m_xCol3.m_fX, xThreeLanes), p = _mm_maskload_ps(&xPosition.m_fX, xThreeLanes);
	__m128 xMin = _mm_setr_ps(xBox.MinX, xBox.MinY, xBox.MinZ, 0.0f);
	__m128 xMax = _mm_setr_ps(xBox.MaxX, xBox.MaxY, xBox.MaxZ, 0.0f);
	for (u32 i = 0; i < rxMesh.GetNumberOfVertices(); ++i)
	{
		const Kelvo_AVector3& v = rxMesh.GetVertexPosition(i);
		const __m128 w = _mm_add_ps(
			_mm_add_ps(_mm_add_ps(_mm_mul_ps(c1, _mm_broadcast_ss(&v.m_fX)), _mm_mul_ps(c2, _mm_broadcast_ss(&v.m_fY))),
					   _mm_mul_ps(c3, _mm_broadcast_ss(&v.m_fZ))),
			p);
		_mm_storel_pi(reinterpret_cast<__m64*>(&pxVertex[i].m_fX), w);
		const int iZ = _mm_extract_ps(w, 2);
		std::memcpy(&pxVertex[i].m_fZ, &iZ, sizeof iZ);
		xMax = _mm_max_ps(w, xMax);
		xMin = _mm_min_ps(w, xMin);
		if (pxPrevVertex)
		{
			const __m128 q = _mm_maskload_ps(&pxPrevVertex[i].m_fX, xThreeLanes);
			xMax = _mm_max_ps(q, xMax);
			xMin = _mm_min_ps(q, xMin);
		}
	}
	alignas(16) f32 afMin[4], afMax[4];
	_mm_store_ps(afMin, xMin);
	_mm_store_ps(afMax, xMax);
	return Kelvo_Bounding_Box(afMin[0], afMax[0], afMin[1], afMax[1], afMin[2], afMax[2]);
}

const bool g_bCornersPlacedInLanes = __builtin_cpu_supports("avx2");
#endif
} // namespace

void Kelvo_Physics_RigidBodyInstance::HandleOrientationConstraints()
{
	if (m_bAxiallyAligned)
		m_xInstanceOrientation.Identity();
	else if (m_bLockYAxisToBeVertical)
		LockYAxisToBeVertical(m_xInstanceOrientation);
	else if (m_bSelfRighting)
		SelfRight(m_xInstanceOrientation);
}

void Kelvo_Physics_RigidBodyInstance::CheckSleepStatus()
{
	if (m_bAsleep)
		return;
	if ((m_xCentreOfMass - m_xPreviousCentreOfMass).Magnitude() < kfSleepLinearThreshold &&
		m_xAngularVelocity.Magnitude() < kfSleepAngularThreshold)
		m_fTimeMotionless += Kelvo_Physics_System::s_fPhysicsTime;
	else
		m_fTimeMotionless = 0.0f;
	if (!IsWideAwake())
		PutToSleep();
}

void Kelvo_Physics_RigidBodyInstance::PutToSleep()
{
	ZeroMomentum();
	DestroyContactClusters();
	m_xEnvironmentCache.Flush();
	ClearCollisionReports();
	m_bAsleep = true;
}

bool Kelvo_Physics_RigidBodyInstance::IsWideAwake() const
{
	if (m_bStatic)
		return false;
	return m_pxRestFrame || m_bHasAwakePartner || m_fTimeMotionless < kfTimeToSleep;
}

void Kelvo_Physics_RigidBodyInstance::SetCollisionTestAABB(bool bUpdateEnvironmentCache)
{
	m_xBoundingBox.Reset();
	if (!m_pxDefinition)
		return;
	if (m_eCollisionProxy == COLLISION_PROXY_SPHERE || m_eCollisionProxy == COLLISION_PROXY_SPHERESTACK)
	{
		m_xBoundingBox.Set(m_xCentreOfMass.ToVector3());
		m_xBoundingBox.Set(m_xPreviousCentreOfMass.ToVector3());
		m_xBoundingBox.Grow(m_pxDefinition->GetMaximumRadius());
	}
	else
		SetTestBoxFromVertices();
	if (bUpdateEnvironmentCache)
		m_xEnvironmentCache.Update(m_xBoundingBox, kfCacheMargin);
}

void Kelvo_Physics_RigidBodyInstance::SetTestBoxFromVertices()
{
	m_xStaticContactMemo.m_bValid = false;
	CalculateRenderingPosition();
	const Kelvo_Physics_RigidBody_ObjectMesh& rxMesh = *m_pxDefinition->GetObjectMesh();
	// Worked on copies, which the stores into the vertex array cannot be taken to change.
	const Kelvo_AMatrix3x3 R = m_xInstanceOrientation;
	const Kelvo_AVector3 xPosition = m_xInstancePosition;
	const bool bPrevPositionValid = m_bPrevPositionValid;
	Kelvo_AVector3* pxVertex = m_pxObjectVertexPosition;
	const Kelvo_AVector3* pxPrevVertex = m_pxObjectVertexPrevPosition;
	Kelvo_Bounding_Box xBox = m_xBoundingBox;
	const u32 uVertices = rxMesh.GetNumberOfVertices();
#ifdef KELVO_CORNER_LANES
	if (g_bCornersPlacedInLanes && Kelvo_Physics_System::s_bVectorLanes)
	{
		m_xBoundingBox = PlaceCornersInLanes(rxMesh, R, xPosition, bPrevPositionValid ? pxPrevVertex : nullptr, pxVertex, xBox);
		return;
	}
#endif
	for (u32 i = 0; i < uVertices; ++i)
	{
		pxVertex[i] = rxMesh.GetVertexPosition(i) * R + xPosition;
		xBox.Set(pxVertex[i].ToVector3());
		if (bPrevPositionValid)
			xBox.Set(pxPrevVertex[i].ToVector3());
	}
	m_xBoundingBox = xBox;
}

void Kelvo_Physics_RigidBodyInstance::CalculateRenderingPosition() const
{
	if (m_pxDefinition)
		m_xInstancePosition = m_xCentreOfMass - m_pxDefinition->GetOBBCentreOffset() * m_xInstanceOrientation;
}

void Kelvo_Physics_RigidBodyInstance::GetCentreAndHalfExtentAlongAxis(const Kelvo_AVector3& xAxis, f32& fCentre,
																	  f32& fHalfExtent) const
{
	const Kelvo_AMatrix3x3& R = m_xInstanceOrientation;
	fHalfExtent = Kelvo_Maths::Abs(xAxis * R.m_xCol1) * m_pxDefinition->GetOBBHalfExtentsX() +
				  Kelvo_Maths::Abs(xAxis * R.m_xCol2) * m_pxDefinition->GetOBBHalfExtentsY() +
				  Kelvo_Maths::Abs(xAxis * R.m_xCol3) * m_pxDefinition->GetOBBHalfExtentsZ();
	fCentre = xAxis * m_xCentreOfMass;
}

void Kelvo_Physics_RigidBodyInstance::SetIgnore(bool bIgnore)
{
	m_bIgnore = bIgnore;
	if (bIgnore)
	{
		DestroyContactClusters();
		m_xEnvironmentCache.Flush();
		ClearCollisionReports();
	}
	if (m_bStatic)
		Kelvo_Physics_System::s_bStaticObjectsChanged = true;
}
