// The contact pass and the answers to contacts with the static world: an iterative impulse solver per
// cluster (normal impulses with restitution, then one friction impulse and a damping of the spin
// about the normal), a variant over all clusters at once for vehicle actors (normal impulses only),
// and the relaxation that pushes the centre of mass out of the contact planes.
//
// The normal impulses are not clamped to push only: each iteration drives every point's normal speed
// to its target given what the other points' impulses did, so a point that was separating is held at
// the speed it had. The iteration count is fixed (1 for one point, else 10), never driven by a
// tolerance, so the cost per body is bounded; iterating stops sooner only where a pass changed
// nothing, bit for bit, after which the rest would change nothing either. All scratch records live
// on the stack.
#include <cstring>

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_ContactCluster.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Lanes3.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

namespace
{
typedef Kelvo_Physics_RigidBodyInstance Body;

// Speeds (per step) below this are negligible and set to exactly zero after a response.
const f32 kfNegligibleSpeed = 0.0001f;
// Contacts approaching slower than this never bounce.
const f32 kfBounceThreshold = -0.01f;
const u32 kuMaxContactsInAllClusters = 50;
const u32 kuIterations = 10;
// The spin about the normal loses this fraction (times the friction, at most 1) per response.
const f32 kfSpinDamping = 0.1f;
// Relaxation: each pass moves half the depth plus this margin; ordinary bodies leave overlaps below
// kfRelaxFurtherDepth to the coming steps; at most kuRelaxPasses passes.
const f32 kfRelaxMargin = 0.0002f;
const f32 kfRelaxFurtherDepth = 0.05f;
const u32 kuRelaxPasses = 10;

// The solver's scratch record for one contact point.
struct VelocityContact
{
	Kelvo_AVector3 m_xRel;
	Kelvo_AVector3 m_xNormal;
	f32 m_fRequiredNormalSpeed;
	f32 m_fInvNormalDenom;
};

// The body's response to a unit impulse along d at offset r, along d: the effective inverse mass.
f32 EffectiveInvMass(f32 fInvMass, const Kelvo_AMatrix3x3& W, const Kelvo_AVector3& r, const Kelvo_AVector3& d)
{
	return fInvMass + d * (((r ^ d) * W) ^ r);
}

// Fills the record's target normal speed and inverse denominator. True for an approaching contact,
// whose normal impulse is then written to rfImpulse; a separating or resting one keeps its speed.
bool PrepareContact(const Body& rxBody, VelocityContact& rxContact, f32 fInvMass, const Kelvo_AMatrix3x3& W,
					bool bInelastic, f32& rfImpulse)
{
	const f32 k = EffectiveInvMass(fInvMass, W, rxContact.m_xRel, rxContact.m_xNormal);
	rxContact.m_fInvNormalDenom = k != 0.0f ? 1.0f / k : 0.0f;
	Kelvo_AVector3 xVelocity;
	rxBody.CalculateVelocityOfRelativePointOnBody(rxContact.m_xRel, xVelocity);
	const f32 vn = rxContact.m_xNormal * xVelocity;
	if (vn >= 0.0f)
	{
		rxContact.m_fRequiredNormalSpeed = vn;
		return false;
	}
	const f32 e = bInelastic || vn > kfBounceThreshold ? 0.0f : rxBody.m_fElasticity;
	rxContact.m_fRequiredNormalSpeed = -vn * e;
	rfImpulse = -vn * (1.0f + e) * rxContact.m_fInvNormalDenom;
	return true;
}

// The two vectors' bits alike: the words' differences joined and tested once, with no branch per
// float (whether a pass changed a velocity is hard to foresee).
bool SameBits(const Kelvo_AVector3& a, const Kelvo_AVector3& b)
{
	static_assert(sizeof(Kelvo_AVector3) == 3 * sizeof(u32), "a vector is its three floats");
	u32 auA[3], auB[3];
	std::memcpy(auA, &a, sizeof auA);
	std::memcpy(auB, &b, sizeof auB);
	return ((auA[0] ^ auB[0]) | (auA[1] ^ auB[1]) | (auA[2] ^ auB[2])) == 0;
}

#ifdef __SSE2__
// SolveNormals in lanes (Kelvo_Physics_Lanes3): each contact's normal and offset (with the offset's two
// turned copies for the cross products) loaded once for all the passes.
void SolveNormalsInLanes(Body& rxBody, const VelocityContact* pxContacts, u32 uNumberOfContacts)
{
	typedef Kelvo_Physics_Lanes3 L;
	struct Contact
	{
		__m128 m_xNormal, m_xRelYZX, m_xRelZXY, m_fRequired, m_fInvDenom;
	};
	Contact axContacts[kuMaxContactsInAllClusters];
	u32 uCount = 0;
	for (u32 i = 0; i < uNumberOfContacts; ++i)
	{
		const VelocityContact& rx = pxContacts[i];
		if (!(rx.m_fInvNormalDenom > 0.0f))
			continue;
		const __m128 xRel = L::Load(rx.m_xRel);
		axContacts[uCount++] = {L::Load(rx.m_xNormal), L::YZX(xRel), L::ZXY(xRel), _mm_set_ss(rx.m_fRequiredNormalSpeed),
								_mm_set_ss(rx.m_fInvNormalDenom)};
	}
	const Kelvo_AMatrix3x3& W = rxBody.m_xWorldInvInertiaTensor;
	const __m128 c1 = L::Load(W.m_xCol1), c2 = L::Load(W.m_xCol2), c3 = L::Load(W.m_xCol3);
	const __m128 fInvMass = _mm_set1_ps(rxBody.GetInvMass(true));
	__m128 xLinear = L::Load(rxBody.m_xLinearVelocity), xAngular = L::Load(rxBody.m_xAngularVelocity);
	const u32 uIterations = uNumberOfContacts == 1 ? 1 : kuIterations;
	for (u32 uIteration = 0; uIteration < uIterations; ++uIteration)
	{
		const __m128 xLinearBefore = xLinear, xAngularBefore = xAngular;
		for (u32 i = 0; i < uCount; ++i)
		{
			const Contact& rx = axContacts[i];
			// vn = n . (linear + angular ^ rel), with the offset's turned copies at hand.
			const __m128 xCross = _mm_sub_ps(_mm_mul_ps(L::YZX(xAngular), rx.m_xRelZXY), _mm_mul_ps(L::ZXY(xAngular), rx.m_xRelYZX));
			const __m128 vn = L::Dot(rx.m_xNormal, _mm_add_ps(xLinear, xCross));
			const __m128 J = _mm_mul_ps(rx.m_xNormal, L::Splat<0>(_mm_mul_ss(_mm_sub_ss(rx.m_fRequired, vn), rx.m_fInvDenom)));
			xLinear = _mm_add_ps(xLinear, _mm_mul_ps(J, fInvMass));
			xAngular = _mm_add_ps(xAngular, L::Times(L::Cross(rx.m_xRelYZX, rx.m_xRelZXY, J), c1, c2, c3));
		}
		if (L::SameBits(xLinearBefore, xLinear) & L::SameBits(xAngularBefore, xAngular))
			break;
	}
	L::Store(xLinear, rxBody.m_xLinearVelocity);
	L::Store(xAngular, rxBody.m_xAngularVelocity);
}
#endif

// Sequential normal impulses: every pass drives each point's normal speed to its target. Worked on
// copies of the body's velocities, inverse mass and tensor, which the passes' stores then cannot be
// taken to change (the sums of CalculateVelocityOfRelativePointOnBody and
// ApplyImpulseAtRelativePosition).
void SolveNormals(Body& rxBody, VelocityContact* pxContacts, u32 uNumberOfContacts)
{
#ifdef __SSE2__
	if (Kelvo_Physics_System::s_bVectorLanes)
		return SolveNormalsInLanes(rxBody, pxContacts, uNumberOfContacts);
#endif
	Kelvo_AVector3 xLinear = rxBody.m_xLinearVelocity, xAngular = rxBody.m_xAngularVelocity;
	const f32 fInvMass = rxBody.GetInvMass(true);
	const Kelvo_AMatrix3x3 W = rxBody.m_xWorldInvInertiaTensor;
	const u32 uIterations = uNumberOfContacts == 1 ? 1 : kuIterations;
	for (u32 uIteration = 0; uIteration < uIterations; ++uIteration)
	{
		const Kelvo_AVector3 xLinearBefore = xLinear, xAngularBefore = xAngular;
		for (u32 i = 0; i < uNumberOfContacts; ++i)
		{
			const VelocityContact& rxContact = pxContacts[i];
			if (!(rxContact.m_fInvNormalDenom > 0.0f))
				continue;
			const f32 vn = rxContact.m_xNormal * (xLinear + (xAngular ^ rxContact.m_xRel));
			const Kelvo_AVector3 J =
				rxContact.m_xNormal * ((rxContact.m_fRequiredNormalSpeed - vn) * rxContact.m_fInvNormalDenom);
			xLinear += J * fInvMass;
			xAngular += (rxContact.m_xRel ^ J) * W;
		}
		// A pass that left both velocities as they were, bit for bit, reached a fixed point: every later
		// pass would work the same sums on the same values and leave them as they are too. Without the
		// vector lanes every pass is run, to show the stop changes nothing.
		if (Kelvo_Physics_System::s_bVectorLanes && (SameBits(xLinearBefore, xLinear) & SameBits(xAngularBefore, xAngular)))
			break;
	}
	rxBody.m_xLinearVelocity = xLinear;
	rxBody.m_xAngularVelocity = xAngular;
}

void ZeroIfNegligible(Kelvo_AVector3& v)
{
	if (v.Magnitude() < kfNegligibleSpeed)
		v.Set(0.0f, 0.0f, 0.0f);
}
} // namespace

void Kelvo_Physics_RigidBodyInstance::TestForNewContacts()
{
	if (m_eCollisionProxy == COLLISION_PROXY_SPHERE || m_eCollisionProxy == COLLISION_PROXY_SPHERESTACK)
	{
		SetCollisionTestAABB(true);
		TestForNewContacts_SphereStack();
	}
	else
		TestForNewStaticContacts();
	if (!m_xContactClusterList.m_pxClusterHead)
		return;
	if (m_bActor_MoveAsVehicle)
		CalculateAllCollisionResponses(false);
	else
		for (const Kelvo_Physics_ContactCluster* px = m_xContactClusterList.m_pxClusterHead; px;
			 px = px->m_pxNextCluster)
			CalculateCollisionResponses(px, false);
	RelaxPositionConstraints();
}

void Kelvo_Physics_RigidBodyInstance::MakeStaticContactKey(u32* puKey) const
{
	u32 uAt = 0;
	const auto Put = [puKey, &uAt](const Kelvo_AVector3& v)
	{
		std::memcpy(puKey + uAt, &v.m_fX, 4);
		std::memcpy(puKey + uAt + 1, &v.m_fY, 4);
		std::memcpy(puKey + uAt + 2, &v.m_fZ, 4);
		uAt += 3;
	};
	Put(m_xCentreOfMass);
	Put(m_xInstanceOrientation.m_xCol1);
	Put(m_xInstanceOrientation.m_xCol2);
	Put(m_xInstanceOrientation.m_xCol3);
	Put(GetGravityDirection());
	const u64 uDefinition = u64(reinterpret_cast<uintptr_t>(m_pxDefinition));
	puKey[uAt++] = u32(uDefinition);
	puKey[uAt++] = u32(uDefinition >> 32);
	puKey[uAt++] = m_xEnvironmentCache.m_uGeneration;
	puKey[uAt++] = Kelvo_Physics_System::s_uPhysicsUpdateCount;
	puKey[uAt] = u32(m_bPrevPositionValid) | u32(Kelvo_Physics_System::s_bVectorLanes) << 1;
}

void Kelvo_Physics_RigidBodyInstance::RecordStaticContactEvent(const Kelvo_AVector3& xPosition,
															   const Kelvo_AVector3& xNormal, f32 fPenetration,
															   u32 uFaceID, bool bReport)
{
	StaticContactMemo& rxMemo = m_xStaticContactMemo;
	if (rxMemo.m_uEvents == StaticContactMemo::kuMostEvents)
	{
		rxMemo.m_bOverflowed = true;
		return;
	}
	rxMemo.m_axEvents[rxMemo.m_uEvents++] = {xPosition, xNormal, fPenetration, uFaceID, bReport};
}

void Kelvo_Physics_RigidBodyInstance::TestForNewStaticContacts()
{
	StaticContactMemo& rxMemo = m_xStaticContactMemo;
	u32 auKey[StaticContactMemo::kuKeyWords];
	if (m_pxDefinition && rxMemo.m_bValid)
	{
		MakeStaticContactKey(auKey);
		if (std::memcmp(auKey, rxMemo.m_auKey, sizeof(auKey)) == 0)
		{
			// The vertices have not been placed since the memo was made (placing them ends it), so they
			// are the ones these inputs give; the cache, unchanged, already holds the box.
			CalculateRenderingPosition();
			m_xBoundingBox = rxMemo.m_xBoundingBox;
			for (u32 i = 0; i < rxMemo.m_uEvents; ++i)
			{
				const StaticContactMemo::Event& rxEvent = rxMemo.m_axEvents[i];
				if (rxEvent.m_bReport)
					AddEnvironmentCollisionReport(rxEvent.m_uFaceID, rxEvent.m_xNormal);
				else
					AddContactPosition(rxEvent.m_xPosition, rxEvent.m_xNormal, rxEvent.m_fPenetration);
			}
			return;
		}
	}
	SetCollisionTestAABB(true);
	if (!m_pxDefinition)
		return;
	rxMemo.m_uEvents = 0;
	rxMemo.m_bOverflowed = false;
	rxMemo.m_bRecording = true;
	TestForNewContacts_ObjectVertices();
	TestForNewContacts_EnvironmentVertices();
	TestForNewContacts_Edges();
	rxMemo.m_bRecording = false;
	rxMemo.m_bValid = !rxMemo.m_bOverflowed;
	rxMemo.m_xBoundingBox = m_xBoundingBox;
	MakeStaticContactKey(rxMemo.m_auKey);
}

const Kelvo_AVector3& Kelvo_Physics_RigidBodyInstance::ResponseReferencePoint() const
{
	if (!m_bActor || !m_bActor_MoveAsVehicle)
		return m_xCentreOfMass;
	CalculateRenderingPosition();
	return m_xInstancePosition;
}

void Kelvo_Physics_RigidBodyInstance::CalculateCollisionResponses(const Kelvo_Physics_ContactCluster* pxCluster,
																  bool bInelastic)
{
	if (m_bActor && !m_bActor_MoveAsVehicle)
		return;
	const Kelvo_AVector3 xReference = ResponseReferencePoint();
	const Kelvo_AMatrix3x3 W = m_xWorldInvInertiaTensor;
	const f32 fInvMass = GetInvMass(true);
	const Kelvo_AVector3& n = pxCluster->GetContactNormal();
	const u32 uNumberOfContacts =
		Kelvo_Maths::Min(pxCluster->GetNumberOfContacts(), Kelvo_Physics_ContactCluster::kuMaxContacts);
	VelocityContact axContacts[Kelvo_Physics_ContactCluster::kuMaxContacts];
	Kelvo_AVector3 xCentre(0.0f, 0.0f, 0.0f);
	f32 fNumVerts = 0.0f, fFrictionNormalImpulse = 0.0f;
	for (u32 i = 0; i < uNumberOfContacts; ++i)
	{
		axContacts[i].m_xRel = pxCluster->GetContactPosition(i) - xReference;
		axContacts[i].m_xNormal = n;
		f32 fImpulse;
		if (!PrepareContact(*this, axContacts[i], fInvMass, W, bInelastic, fImpulse))
			continue;
		fFrictionNormalImpulse += fImpulse;
		xCentre += pxCluster->GetContactPosition(i);
		fNumVerts += 1.0f;
	}
	SolveNormals(*this, axContacts, uNumberOfContacts);
	ZeroIfNegligible(m_xAngularVelocity);
	if (fNumVerts != 0.0f)
		ApplyFriction(xCentre / fNumVerts, fFrictionNormalImpulse / fNumVerts, n, xReference, W);
	ZeroIfNegligible(m_xAngularVelocity);
	ZeroIfNegligible(m_xLinearVelocity);
}

void Kelvo_Physics_RigidBodyInstance::ApplyFriction(const Kelvo_AVector3& P, f32 jn, const Kelvo_AVector3& n,
													const Kelvo_AVector3& xReference, const Kelvo_AMatrix3x3& W)
{
	const Kelvo_AVector3 xRel = P - xReference;
	const Kelvo_AVector3 xVelocity = CalculateVelocityOfPointOnBody(P);
	Kelvo_AVector3 t = xVelocity - n * (n * xVelocity);
	const f32 fTangentialSpeed = t.NormaliseReturningMagnitude();
	if (!(fTangentialSpeed > kfNegligibleSpeed))
		return;
	// The impulse that stops the mean point sliding, within the Coulomb bound: never a reversal.
	const f32 fDenominator = EffectiveInvMass(GetInvMass(true), W, xRel, t);
	const f32 fFrictionImpulse = Kelvo_Maths::Min(fTangentialSpeed / fDenominator, Kelvo_Maths::Abs(jn) * m_fFriction);
	ApplyImpulseAtRelativePosition(xRel, t * -fFrictionImpulse);
	const f32 fFriction = Kelvo_Maths::Min(m_fFriction, 1.0f);
	m_xAngularVelocity -= n * (kfSpinDamping * fFriction * (n * m_xAngularVelocity));
}

void Kelvo_Physics_RigidBodyInstance::CalculateAllCollisionResponses(bool bInelastic)
{
	if (m_bActor && !m_bActor_MoveAsVehicle)
		return;
	const Kelvo_AVector3 xReference = m_pxDefinition ? ResponseReferencePoint() : m_xCentreOfMass;
	const Kelvo_AMatrix3x3 W = m_xWorldInvInertiaTensor;
	const f32 fInvMass = GetInvMass(true);
	VelocityContact axContacts[kuMaxContactsInAllClusters];
	u32 uContactsSoFar = 0;
	for (const Kelvo_Physics_ContactCluster* px = m_xContactClusterList.m_pxClusterHead;
		 px && uContactsSoFar < kuMaxContactsInAllClusters; px = px->m_pxNextCluster)
		for (u32 i = 0; i < px->GetNumberOfContacts() && uContactsSoFar < kuMaxContactsInAllClusters; ++i)
		{
			VelocityContact& rxContact = axContacts[uContactsSoFar++];
			rxContact.m_xRel = px->GetContactPosition(i) - xReference;
			rxContact.m_xNormal = px->GetContactNormal();
			f32 fImpulse;
			PrepareContact(*this, rxContact, fInvMass, W, bInelastic, fImpulse);
		}
	SolveNormals(*this, axContacts, uContactsSoFar);
	ZeroIfNegligible(m_xAngularVelocity);
	ZeroIfNegligible(m_xLinearVelocity);
}

void Kelvo_Physics_RigidBodyInstance::RelaxPositionConstraints()
{
	const f32 fMaxPenetration = RelaxPass();
	if (!(fMaxPenetration > 0.0f))
		return;
	if (!m_bActor && fMaxPenetration < kfRelaxFurtherDepth)
		return;
	for (u32 uPass = 1; uPass < kuRelaxPasses; ++uPass)
		if (!(RelaxPass() > 0.0f))
			return;
}

f32 Kelvo_Physics_RigidBodyInstance::RelaxPass()
{
	f32 fMaxPenetration = 0.0f;
	for (const Kelvo_Physics_ContactCluster* px = m_xContactClusterList.m_pxClusterHead; px; px = px->m_pxNextCluster)
	{
		const f32 fPenetration = px->m_fPlanePenetrationConstant - m_xCentreOfMass * px->m_xNormal;
		if (!(fPenetration > 0.0f))
			continue;
		m_xCentreOfMass += px->m_xNormal * (0.5f * (fPenetration + kfRelaxMargin));
		fMaxPenetration = Kelvo_Maths::Max(fMaxPenetration, fPenetration);
	}
	return fMaxPenetration;
}

void Kelvo_Physics_RigidBodyInstance::ClearObstructionFlags()
{
	if (!Kelvo_Physics_System::s_bFirstUpdateThisFrame)
		return;
	m_bWasInContactWithFloor = m_bIsInContactWithFloor;
	m_bIsInContactWithFloor = false;
	m_bHasHitSomething = false;
	m_bHasHitAnObject = false;
}
