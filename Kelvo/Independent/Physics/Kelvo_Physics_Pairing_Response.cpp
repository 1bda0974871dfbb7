// A pairing's collision response and its notification of the two bodies.
//
// The normal impulses are not clamped to push only: each pass drives every contact's normal speed to
// its target given what the other contacts' impulses did, and a contact that was separating is held
// at the speed it had. Contacts that are all separating get no impulse at all, not even friction.
#include <cstring>
#include <initializer_list>

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Lanes3.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Pairing.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

namespace
{
typedef Kelvo_Physics_RigidBodyInstance Body;

const u32 kuResponsePasses = 10;
// Speeds (per step) below this are set to exactly zero after the normal impulses.
const f32 kfNegligibleSpeed = 1e-4f;
// The spin about the normal loses this fraction, times the friction, per response.
const f32 kfSpinDamping = 0.05f;
// cos 45 degrees: a normal steeper than this is floor for the body it points into.
const f32 kfFloorNormal = 0.70710677f;

// One contact of the response.
struct PairingVelocityConstraint
{
	Kelvo_AVector3 m_xRelA;
	Kelvo_AVector3 m_xRelB;
	f32 m_fRequiredNormalSpeed;
	f32 m_fInvNormalDenom;
};

// The velocity of A's point at rA relative to B's point at rB.
Kelvo_AVector3 RelativeVelocity(const Body* A, const Body* B, const Kelvo_AVector3& rA, const Kelvo_AVector3& rB)
{
	Kelvo_AVector3 vA, vB;
	A->CalculateVelocityOfRelativePointOnBody(rA, vA);
	B->CalculateVelocityOfRelativePointOnBody(rB, vB);
	return vA - vB;
}

// The pair's response to a unit impulse along d at the two offsets, along d.
f32 Denominator(const Body* A, const Body* B, const Kelvo_AVector3& rA, const Kelvo_AVector3& rB, const Kelvo_AVector3& d)
{
	const Kelvo_AVector3 kA = (rA ^ d) * A->GetInvInertiaTensorDiagonal();
	const Kelvo_AVector3 kB = (rB ^ d) * B->GetInvInertiaTensorDiagonal();
	return ((kA ^ rA) + (kB ^ rB)) * d + A->GetInvMass(true) + B->GetInvMass(true);
}

void ApplyPair(Body* A, Body* B, const Kelvo_AVector3& rA, const Kelvo_AVector3& rB, const Kelvo_AVector3& J)
{
	A->ApplyImpulseAtRelativePosition(rA, J);
	B->ApplyImpulseAtRelativePosition(rB, -J);
}

void ZeroIfNegligible(Kelvo_AVector3& v)
{
	if (v.Magnitude() < kfNegligibleSpeed)
		v.Set(0.0f, 0.0f, 0.0f);
}

// A body's velocities, inverse mass and tensor copied for the passes of the normal impulses, which the
// passes' stores then cannot be taken to change; the same sums as CalculateVelocityOfRelativePointOnBody
// and ApplyImpulseAtRelativePosition.
struct SolverBody
{
	explicit SolverBody(const Body* px)
		: m_xLinear(px->m_xLinearVelocity), m_xAngular(px->m_xAngularVelocity), m_fInvMass(px->GetInvMass(true)),
		  m_xW(px->m_xWorldInvInertiaTensor)
	{
	}
	Kelvo_AVector3 Velocity(const Kelvo_AVector3& r) const { return m_xLinear + (m_xAngular ^ r); }
	void Apply(const Kelvo_AVector3& r, const Kelvo_AVector3& J)
	{
		m_xLinear += J * m_fInvMass;
		m_xAngular += (r ^ J) * m_xW;
	}
	// Both velocities' bits alike: the words' differences joined and tested once, with no branch per
	// float (whether a pass changed a velocity is hard to foresee).
	bool SameVelocities(const SolverBody& rxOther) const
	{
		u32 au[6], auOther[6];
		std::memcpy(au, &m_xLinear, sizeof m_xLinear);
		std::memcpy(au + 3, &m_xAngular, sizeof m_xAngular);
		std::memcpy(auOther, &rxOther.m_xLinear, sizeof m_xLinear);
		std::memcpy(auOther + 3, &rxOther.m_xAngular, sizeof m_xAngular);
		u32 uDiffer = 0;
		for (u32 i = 0; i < 6; ++i)
			uDiffer |= au[i] ^ auOther[i];
		return uDiffer == 0;
	}
	void Store(Body* px) const
	{
		px->m_xLinearVelocity = m_xLinear;
		px->m_xAngularVelocity = m_xAngular;
	}

	Kelvo_AVector3 m_xLinear, m_xAngular;
	f32 m_fInvMass;
	Kelvo_AMatrix3x3 m_xW;
};

#ifdef __SSE2__
// One body of SolveNormalsInLanes: its velocities, inverse mass and tensor in lanes (Kelvo_Physics_Lanes3),
// with SolverBody's sums.
struct LaneBody
{
	typedef Kelvo_Physics_Lanes3 L;
	explicit LaneBody(const Body* px)
		: m_xLinear(L::Load(px->m_xLinearVelocity)), m_xAngular(L::Load(px->m_xAngularVelocity)),
		  m_fInvMass(_mm_set1_ps(px->GetInvMass(true))), m_xW1(L::Load(px->m_xWorldInvInertiaTensor.m_xCol1)),
		  m_xW2(L::Load(px->m_xWorldInvInertiaTensor.m_xCol2)), m_xW3(L::Load(px->m_xWorldInvInertiaTensor.m_xCol3))
	{
	}
	// linear + angular ^ r, r given as its two turned copies.
	__m128 Velocity(__m128 rYZX, __m128 rZXY) const
	{
		return _mm_add_ps(m_xLinear, _mm_sub_ps(_mm_mul_ps(L::YZX(m_xAngular), rZXY), _mm_mul_ps(L::ZXY(m_xAngular), rYZX)));
	}
	void Apply(__m128 rYZX, __m128 rZXY, __m128 J)
	{
		m_xLinear = _mm_add_ps(m_xLinear, _mm_mul_ps(J, m_fInvMass));
		m_xAngular = _mm_add_ps(m_xAngular, L::Times(L::Cross(rYZX, rZXY, J), m_xW1, m_xW2, m_xW3));
	}
	bool SameVelocities(const LaneBody& rxOther) const
	{
		return L::SameBits(m_xLinear, rxOther.m_xLinear) & L::SameBits(m_xAngular, rxOther.m_xAngular);
	}
	void Store(Body* px) const
	{
		L::Store(m_xLinear, px->m_xLinearVelocity);
		L::Store(m_xAngular, px->m_xAngularVelocity);
	}

	__m128 m_xLinear, m_xAngular, m_fInvMass, m_xW1, m_xW2, m_xW3;
};

// SolveNormals in lanes: each contact's offsets (turned for the cross products) loaded once for all
// the passes, and -J made by flipping J's signs, as the unary minus does.
void SolveNormalsInLanes(Body* A, Body* B, const PairingVelocityConstraint* pxConstraints, u32 uCount, const Kelvo_AVector3& n)
{
	typedef Kelvo_Physics_Lanes3 L;
	struct Contact
	{
		__m128 m_xRelAYZX, m_xRelAZXY, m_xRelBYZX, m_xRelBZXY, m_fRequired, m_fInvDenom;
	};
	Contact axContacts[Kelvo_Physics_Pairing::kuMaxContactPoints];
	u32 uApplied = 0;
	for (u32 u = 0; u < uCount; ++u)
	{
		const PairingVelocityConstraint& rx = pxConstraints[u];
		if (rx.m_fInvNormalDenom == 0.0f)
			continue;
		const __m128 xRelA = L::Load(rx.m_xRelA), xRelB = L::Load(rx.m_xRelB);
		axContacts[uApplied++] = {L::YZX(xRelA), L::ZXY(xRelA), L::YZX(xRelB), L::ZXY(xRelB),
								  _mm_set_ss(rx.m_fRequiredNormalSpeed), _mm_set_ss(rx.m_fInvNormalDenom)};
	}
	const __m128 xNormal = L::Load(n), xSignBits = _mm_set1_ps(-0.0f);
	LaneBody xA(A), xB(B);
	for (u32 uPass = 0; uPass < kuResponsePasses && uApplied; ++uPass)
	{
		const LaneBody xABefore = xA, xBBefore = xB;
		for (u32 u = 0; u < uApplied; ++u)
		{
			const Contact& rx = axContacts[u];
			const __m128 vn =
				L::Dot(_mm_sub_ps(xA.Velocity(rx.m_xRelAYZX, rx.m_xRelAZXY), xB.Velocity(rx.m_xRelBYZX, rx.m_xRelBZXY)), xNormal);
			const __m128 J = _mm_mul_ps(xNormal, L::Splat<0>(_mm_mul_ss(_mm_sub_ss(rx.m_fRequired, vn), rx.m_fInvDenom)));
			xA.Apply(rx.m_xRelAYZX, rx.m_xRelAZXY, J);
			xB.Apply(rx.m_xRelBYZX, rx.m_xRelBZXY, _mm_xor_ps(J, xSignBits));
		}
		if (xA.SameVelocities(xABefore) & xB.SameVelocities(xBBefore))
			break;
	}
	xA.Store(A);
	xB.Store(B);
}
#endif

void SolveNormals(Body* A, Body* B, const PairingVelocityConstraint* pxConstraints, u32 uCount, const Kelvo_AVector3& n)
{
#ifdef __SSE2__
	if (Kelvo_Physics_System::s_bVectorLanes)
		return SolveNormalsInLanes(A, B, pxConstraints, uCount, n);
#endif
	SolverBody xA(A), xB(B);
	for (u32 uPass = 0; uPass < kuResponsePasses; ++uPass)
	{
		const SolverBody xABefore = xA, xBBefore = xB;
		bool bApplied = false;
		for (u32 u = 0; u < uCount; ++u)
		{
			const PairingVelocityConstraint& rx = pxConstraints[u];
			if (rx.m_fInvNormalDenom == 0.0f)
				continue;
			const f32 vn = (xA.Velocity(rx.m_xRelA) - xB.Velocity(rx.m_xRelB)) * n;
			const Kelvo_AVector3 J = n * ((rx.m_fRequiredNormalSpeed - vn) * rx.m_fInvNormalDenom);
			xA.Apply(rx.m_xRelA, J);
			xB.Apply(rx.m_xRelB, -J);
			bApplied = true;
		}
		// A pass that left all four velocities as they were, bit for bit, reached a fixed point: every
		// later pass would work the same sums on the same values and leave them as they are too. Without
		// the vector lanes every pass is run, to show the stop changes nothing.
		if (!bApplied ||
			(Kelvo_Physics_System::s_bVectorLanes && (xA.SameVelocities(xABefore) & xB.SameVelocities(xBBefore))))
			break;
	}
	xA.Store(A);
	xB.Store(B);
}

// One friction impulse at the mean approaching points, within the Coulomb bound. A pair that no
// impulse along the tangent can move (both bodies without inverse mass or inertia there) gets none
// rather than a division by zero.
void ApplyFriction(Body* A, Body* B, const Kelvo_AVector3& xCentreA, const Kelvo_AVector3& xCentreB,
				   const Kelvo_AVector3& n, f32 fFriction, f32 fFrictionNormalImpulse)
{
	const Kelvo_AVector3 rA = xCentreA - A->m_xCentreOfMass;
	const Kelvo_AVector3 rB = xCentreB - B->m_xCentreOfMass;
	const Kelvo_AVector3 v = RelativeVelocity(A, B, rA, rB);
	Kelvo_AVector3 xTangent = v - n * (v * n);
	const f32 fTangentialSpeed = xTangent.NormaliseReturningMagnitude();
	const f32 fDenominator = Denominator(A, B, rA, rB, xTangent);
	if (!(fDenominator > 0.0f))
		return;
	const f32 fFrictionImpulse =
		Kelvo_Maths::Min(fTangentialSpeed / fDenominator, fFriction * Kelvo_Maths::Abs(fFrictionNormalImpulse));
	ApplyPair(A, B, rA, rB, xTangent * -fFrictionImpulse);
}

void DampSpin(Body* pxBody, const Kelvo_AVector3& n, f32 fFriction)
{
	pxBody->m_xAngularVelocity -= n * (kfSpinDamping * fFriction * (pxBody->m_xAngularVelocity * n));
}

// Between two dynamic bodies that are not actors the touch clears the asleep flag alone: only the
// body's own motion restarts its still time.
void Wake(Body* pxBody, bool bFlagOnly)
{
	if (!pxBody->m_bAsleep || pxBody->m_bStatic)
		return;
	if (bFlagOnly)
		pxBody->m_bAsleep = false;
	else
		pxBody->WakeUp();
}

// A body standing on the other (the normal points up into it) rides the other's rest frame.
void RideIfStandingOn(Body* pxRider, const Body* pxBase)
{
	if (pxBase->m_bOwnsRestFrame && !pxRider->m_bOwnsRestFrame)
		pxRider->LinkToRestFrame(pxBase->m_pxRestFrame);
}

void TouchFloor(Body* pxBody)
{
	if (!pxBody->IsDynamic())
		return;
	pxBody->m_bIsInContactWithFloor = true;
	pxBody->m_xJumpVelocity.Set(0.0f, 0.0f, 0.0f);
}
} // namespace

void Kelvo_Physics_Pairing::CalculateCollisionResponses(u32 uNumberOfContacts, const Kelvo_AVector3* pxContactsOnA,
														const Kelvo_AVector3* pxContactsOnB, const Kelvo_AVector3& n)
{
	Body* A = m_pxInstanceA;
	Body* B = m_pxInstanceB;
	const f32 e = Kelvo_Maths::Sqrt(A->GetElasticity() * B->GetElasticity());
	const f32 mu = Kelvo_Maths::Min(1.0f, Kelvo_Maths::Sqrt(A->GetFriction() * B->GetFriction()));
	const u32 uCount = Kelvo_Maths::Min(uNumberOfContacts, kuMaxContactPoints);
	PairingVelocityConstraint axConstraints[kuMaxContactPoints];
	Kelvo_AVector3 xCentreA(0.0f, 0.0f, 0.0f), xCentreB(0.0f, 0.0f, 0.0f);
	f32 fNumVerts = 0.0f, fFrictionNormalImpulse = 0.0f;
	for (u32 u = 0; u < uCount; ++u)
	{
		PairingVelocityConstraint& rx = axConstraints[u];
		rx.m_xRelA = pxContactsOnA[u] - A->m_xCentreOfMass;
		rx.m_xRelB = pxContactsOnB[u] - B->m_xCentreOfMass;
		const f32 fDenominator = Denominator(A, B, rx.m_xRelA, rx.m_xRelB, n);
		rx.m_fInvNormalDenom = fDenominator != 0.0f ? 1.0f / fDenominator : 0.0f;
		const f32 vn = RelativeVelocity(A, B, rx.m_xRelA, rx.m_xRelB) * n;
		if (!(vn < 0.0f))
		{
			rx.m_fRequiredNormalSpeed = vn;
			continue;
		}
		rx.m_fRequiredNormalSpeed = -vn * e;
		fFrictionNormalImpulse += rx.m_fInvNormalDenom * (-vn * (1.0f + e));
		xCentreA += pxContactsOnA[u];
		xCentreB += pxContactsOnB[u];
		fNumVerts += 1.0f;
	}
	if (fNumVerts == 0.0f)
		return;
	SolveNormals(A, B, axConstraints, uCount, n);
	for (Body* pxBody : {A, B})
	{
		ZeroIfNegligible(pxBody->m_xAngularVelocity);
		ZeroIfNegligible(pxBody->m_xLinearVelocity);
	}
	ApplyFriction(A, B, xCentreA / fNumVerts, xCentreB / fNumVerts, n, mu, fFrictionNormalImpulse);
	DampSpin(A, n, mu);
	DampSpin(B, n, mu);
}

bool Kelvo_Physics_Pairing::IsBetweenPlainDynamicBodies() const
{
	return m_pxInstanceA->IsDynamic() && !m_pxInstanceA->m_bActor && m_pxInstanceB->IsDynamic() &&
		   !m_pxInstanceB->m_bActor;
}

void Kelvo_Physics_Pairing::NotifyObjectsOfCollision(const Kelvo_AVector3& n, const Body* pxLeftAsleep)
{
	Body* A = m_pxInstanceA;
	Body* B = m_pxInstanceB;
	const bool bFlagOnly = IsBetweenPlainDynamicBodies();
	if (A != pxLeftAsleep)
		Wake(A, bFlagOnly);
	if (B != pxLeftAsleep)
		Wake(B, bFlagOnly);
	if (B->IsWideAwake())
		A->m_bHasAwakePartner = true;
	if (A->IsWideAwake())
		B->m_bHasAwakePartner = true;
	A->AddObjectCollisionReport(B);
	B->AddObjectCollisionReport(A);
	// n points from B towards A: up (-Y) into A means A stands on B.
	if (n.m_fY > kfFloorNormal)
	{
		RideIfStandingOn(B, A);
		TouchFloor(B);
	}
	if (n.m_fY < -kfFloorNormal)
	{
		RideIfStandingOn(A, B);
		TouchFloor(A);
	}
}
