// The character controller's answer to a hit, and the end of its move.
//
// A hit decides, by its normal against gravity, whether the actor stands on floor (45 degrees from
// straight up for a face, 10 for an edge, since an edge's normal says little about the ground), and
// the rest of the motion loses its part running into the surface, with 1 % more so that the next
// sweep does not meet the same surface at once. Faces carrying the step flag are floor whatever
// their slope, and a steep one is climbed: the motion is bent sharply against gravity. An actor that
// treats steep slopes as vertical is stopped by one as by a wall instead of sliding up it. A vehicle
// actor ends its move by settling on the ground under it and letting its spin die down.
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_ActorSweep.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyDefinition.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"

namespace
{
typedef Kelvo_Physics_ActorSweep Sweep;
typedef Kelvo_Physics_RigidBodyInstance Body;

const u32 kuStepFlag = 0x10;
// An edge hit is floor within 10 degrees of straight up.
const f32 kfEdgeFloorCosine = -0.98479998f;
// An actor on the floor asked for less sideways motion than this (squared) stands still.
const f32 kfStandingStillSquared = 3.2e-7f;
// Step faces whose normal lies within this of square to gravity either way are climbed.
const f32 kfSteepBand = 0.70710677f;
const f32 kfClimbWeight = 30.0f;
const f32 kfOvershoot = 1.01f;
// A steep slope whose normal has less sideways length than this leaves no way along it.
const f32 kfLeastSideways = 0.01f;
// A move ends when the deflected direction is shorter than this.
const f32 kfLeastDeflection = 0.1f;

// Vehicle settling: the probe along gravity, the speed into the ground it starts with, the lift
// back (0.001 more than the probe), and the spin's decay.
const f32 kfVehicleProbe = 0.1f;
const f32 kfVehicleProbeSpeed = 0.005f;
const f32 kfVehicleLiftBack = 0.101f;
const f32 kfVehicleSpinThreshold = 1e-4f;
const f32 kfVehicleSpinDecay = 0.6f;

// The record that decides: a face before an edge; of two of one kind, the one that runs more
// against the motion.
u32 ChooseRecord(const Sweep& rxSweep)
{
	const Kelvo_AVector3& u = rxSweep.m_xDirection;
	u32 c = 0;
	for (u32 i = 1; i < rxSweep.m_uNumberOfRecords; ++i)
	{
		const Kelvo_Physics_CollisionData& rxI = rxSweep.m_axRecords[i];
		const Kelvo_Physics_CollisionData& rxC = rxSweep.m_axRecords[c];
		if (rxC.m_bIsEdge && !rxI.m_bIsEdge)
			c = i;
		else if (rxC.m_bIsEdge == rxI.m_bIsEdge && rxI.m_xNormal * u < rxC.m_xNormal * u)
			c = i;
	}
	return c;
}

// An edge takes the step flag only when every edge hit carries it, and a box touching one edge
// alone never does: a box can catch a step's edge with a corner at any angle.
bool IsStep(const Sweep& rxSweep, u32 c, COLLISION_PROXY eProxy)
{
	const Kelvo_Physics_CollisionData& rxC = rxSweep.m_axRecords[c];
	if (!rxC.m_bIsEdge)
		return (rxC.m_uPolyFlags & kuStepFlag) != 0;
	if (eProxy == COLLISION_PROXY_OBB && rxSweep.m_uNumberOfRecords == 1)
		return false;
	u32 uFlags = rxC.m_uPolyFlags;
	for (u32 i = 0; i < rxSweep.m_uNumberOfRecords; ++i)
		if (rxSweep.m_axRecords[i].m_bIsEdge)
			uFlags &= rxSweep.m_axRecords[i].m_uPolyFlags;
	return (uFlags & kuStepFlag) != 0;
}

bool IsSteep(f32 ng) { return -kfSteepBand < ng && ng < kfSteepBand; }

// Takes the part of u that runs into the surface N away. An actor treating steep slopes as walls,
// and going up one, loses instead the part that runs into the slope's sideways normal, as against
// a wall; false when the slope has no sideways normal to speak of.
bool Deflect(Kelvo_AVector3& u, const Kelvo_AVector3& N, const Kelvo_AVector3& g, f32 ng, bool bSteepSlopesAreWalls)
{
	const f32 q = (-u) * N;
	Kelvo_AVector3 P(0.0f, 0.0f, 0.0f);
	if (q > 0.0f)
	{
		P = N * (q * kfOvershoot);
		u += P;
	}
	if (!bSteepSlopesAreWalls || !(-kfSteepBand < ng && ng < 0.0f) || !(u * g < 0.0f))
		return true;
	u -= P;
	Kelvo_AVector3 Nh = N - g * ng;
	if (Nh.NormaliseReturningMagnitude() <= kfLeastSideways)
		return false;
	u -= Nh * (kfOvershoot * (u * Nh));
	return true;
}
// Every world face hit is reported, and touching the world ends a ride on a rest frame.
void ReportWorldHits(Body& rxBody, const Sweep& rxSweep)
{
	for (u32 i = 0; i < rxSweep.m_uNumberOfRecords; ++i)
		if (rxSweep.m_axRecords[i].m_uPolyID != Kelvo_Physics_CollisionData::kuNoFace)
		{
			rxBody.AddEnvironmentCollisionReport(rxSweep.m_axRecords[i].m_uPolyID, rxSweep.m_axRecords[i].m_xNormal);
			rxBody.UnlinkFromRestFrame();
		}
}

// An actor landing on a body that sheds actors is sent off it sideways, away from its centre, and
// the hit no longer counts as floor.
void SendOffSheddingBody(const Body& rxBody, Sweep& rxSweep, const Kelvo_AVector3& N, f32& rfNG)
{
	const Body* pxHit = rxSweep.m_pxBodyHit;
	if (!pxHit || !pxHit->m_bActorsSlideOffMe || !(rfNG < Body::kfFloorCosine))
		return;
	Kelvo_AVector3 r = rxBody.m_xCentreOfMass - pxHit->m_xCentreOfMass;
	r -= N * (r * N);
	if (r.NormaliseReturningMagnitude() > 0.0f)
	{
		rxSweep.m_xDirection = r;
		rfNG = 0.0f;
	}
}
} // namespace

bool Kelvo_Physics_RigidBodyInstance::ResolveActorHit(Kelvo_Physics_ActorSweep& rxSweep)
{
	ReportWorldHits(*this, rxSweep);
	const u32 c = ChooseRecord(rxSweep);
	const Kelvo_Physics_CollisionData& rxC = rxSweep.m_axRecords[c];
	const Kelvo_AVector3& N = rxC.m_xNormal;
	const Kelvo_AVector3& g = GetGravityDirection();
	f32 ng = N * g;
	SendOffSheddingBody(*this, rxSweep, N, ng);
	const bool bStep = IsStep(rxSweep, c, m_eCollisionProxy);
	if (bStep || ng < (rxC.m_bIsEdge ? kfEdgeFloorCosine : kfFloorCosine))
	{
		m_bIsInContactWithFloor = true;
		m_xJumpVelocity.Set(0.0f, 0.0f, 0.0f);
	}
	const Kelvo_AVector3 xSideways = m_xForceEffect - g * (m_xForceEffect * g);
	if (m_bIsInContactWithFloor && xSideways.MagnitudeSquared() < kfStandingStillSquared)
		return false;
	Kelvo_AVector3 u = rxSweep.m_xDirection;
	if (bStep && IsSteep(ng))
	{
		u = u - g * (u * g) - g * kfClimbWeight;
		u.Normalise();
	}
	if (!Deflect(u, N, g, ng, m_bActor_TreatSteepSlopesAsVertical && !bStep))
		return false;
	const f32 m = u.NormaliseReturningMagnitude();
	if (m < kfLeastDeflection)
		return false;
	rxSweep.m_xDirection = u;
	// Deflection along a step face keeps the whole distance, so that the climb goes as far as the walk.
	if (!m_bActor_SuperSlidy && !bStep)
		rxSweep.m_fDistance *= m;
	return true;
}


void Kelvo_Physics_RigidBodyInstance::FinishActorMove()
{
	m_xLinearVelocity = m_xCentreOfMass - m_xPreviousCentreOfMass;
	if (m_bActor_MoveAsVehicle)
		SettleVehicle();
	else
		SetCollisionTestAABB(false);
}

// The vehicle is probed 0.1 along gravity with a small speed into the ground, its contacts there are
// answered (which leaves the velocities the ground allows), and it is lifted back to 0.001 above
// where it was. Its spin about gravity goes; the rest turns it a little further and decays.
void Kelvo_Physics_RigidBodyInstance::SettleVehicle()
{
	const Kelvo_AVector3& g = GetGravityDirection();
	const f32 r = Kelvo_Maths::Max(m_pxDefinition->GetOBBHalfExtentsX(), m_pxDefinition->GetOBBHalfExtentsZ());
	m_xLinearVelocity = g * kfVehicleProbeSpeed;
	m_xCentreOfMass += g * kfVehicleProbe;
	SetCollisionTestAABB(true);
	TestForNewContacts_ObjectVertices();
	TestForNewContacts_EnvironmentVertices();
	TestForNewContacts_Edges();
	CalculateAllCollisionResponses(false);
	DestroyContactClusters();
	m_xCentreOfMass -= g * kfVehicleLiftBack;
	SetCollisionTestAABB(false);
	m_xAngularVelocity -= g * (m_xAngularVelocity * g);
	Kelvo_AVector3 w = m_xAngularVelocity;
	const f32 s = w.NormaliseReturningMagnitude() - kfVehicleSpinThreshold * r;
	if (s > 0.0f)
		TurnBy(w * (s * Kelvo_Maths::Max(1.0f, r * r)));
	m_xAngularVelocity *= kfVehicleSpinDecay;
	HandleOrientationConstraints();
	CalculateWorldInvInertiaTensor();
}
