// The character controller: one step of an actor body. An actor is swept, not integrated: its box
// (its spheres, for the sphere proxies) moves along the displacement asked of it until the first
// world face or blocking body in its way, stops 0.005 short of it, and the rest of the motion is
// turned along the surface hit (_ActorResolution.cpp) and swept again, at most 10 times a step.
// World faces are met from their fronts only. The bodies that stop an actor are swept against in
// _ActorBodies.cpp.
#include <cassert>

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_OBB.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_ActorSweep.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Broadphase_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_CCD.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBody_ObjectMesh.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyDefinition.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_SphereGroup.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Tri.h"

namespace
{
typedef Kelvo_Physics_RigidBodyInstance Body;

// A displacement shorter than this is not moved at all.
const f32 kfLeastDisplacement = 1e-5f;
const u32 kuMostSweeps = 10;
const f32 kfCacheMargin = 0.1f;
// A world face met at a time of impact below this already lies deep inside the box.
const f32 kfDeepInsideTime = -0.1f;
// Leaving a face pushes out of overlaps shallower than this, by at least kfLeastPushOut.
const f32 kfDeepestPushOut = 0.003f;
const f32 kfLeastPushOut = 0.001f;
// World faces met at times of impact closer than this are met together.
const f32 kfSameTime = 1e-4f;
// A move ends when less than this is still to go.
const f32 kfLeastRemaining = 1e-4f;
const u32 kuPolygonFlagsMask = 0xFFFF;

bool HasSpheres(COLLISION_PROXY eProxy)
{
	return eProxy == COLLISION_PROXY_SPHERE || eProxy == COLLISION_PROXY_SPHERESTACK;
}

// The world faces the box meets first along its sweep: one record per face met at that time, at most
// eight. A face already deep inside the box ends the pass at once with kfStartsInside.
f32 FirstWorldFaces(const Kelvo_OBB& A, const Kelvo_AVector3& S, Kelvo_Physics_EnvironmentCache& rxCache,
					Kelvo_Physics_ActorSweep& rxSweep, Kelvo_Physics_Tri& rxInside)
{
	f32 tMin = 1.0f;
	for (Kelvo_Physics_EnvironmentCache_Face* px = rxCache.GetFaceList(); px; px = px->m_pxNext)
	{
		const Kelvo_Physics_Tri& xTri = px->m_xTri;
		Kelvo_AVector3 n;
		bool bEdge;
		u32& ruAxis = px->m_uLastSeparationPlane;
		const f32 t = Kelvo_Physics_CCD::FindTimeOfIntersection_SweptOBBVsTri(A, S, xTri, n, ruAxis, bEdge, true);
		if (t < kfDeepInsideTime)
		{
			rxInside = xTri;
			return Kelvo_Physics_CCD::kfStartsInside;
		}
		const u32 uFlags = Kelvo_Physics_Environment::GetFaceFlags(px->m_uFaceID) & kuPolygonFlagsMask;
		if (rxSweep.m_uNumberOfRecords > 0 && Kelvo_Maths::Abs(t - tMin) < kfSameTime)
		{
			if (rxSweep.m_uNumberOfRecords < Kelvo_Physics_ActorSweep::kuMaxRecords)
			{
				rxSweep.AddRecord(n, uFlags, px->m_uFaceID, bEdge);
				tMin = Kelvo_Maths::Min(t, tMin);
			}
		}
		else if (t < tMin)
		{
			tMin = t;
			rxSweep.SetOnlyRecord(n, uFlags, px->m_uFaceID, bEdge);
		}
	}
	return tMin;
}
} // namespace

void Kelvo_Physics_RigidBodyInstance::MoveActor()
{
	assert(m_pxDefinition && "the world step moves only actors with a shape");
	Kelvo_Physics_ActorSweep xSweep;
	if (!PrepareActorMove(xSweep))
		return;
	for (u32 uSweep = 1; xSweep.m_fDistance > 0.0f; ++uSweep)
	{
		if (uSweep > kuMostSweeps)
		{
			m_xJumpVelocity.Set(0.0f, 0.0f, 0.0f);
			break;
		}
		if (!SweepActor(xSweep))
			break;
	}
	if (!xSweep.m_bEndedInsideFace)
		FinishActorMove();
}

// An actor that is not a vehicle never turns under contacts; one that may turn (not axially
// aligned) is first put right against the world it stands in at its present pose.
bool Kelvo_Physics_RigidBodyInstance::PrepareActorMove(Kelvo_Physics_ActorSweep& rxSweep)
{
	ClearObstructionFlags();
	if (!m_bActor_MoveAsVehicle)
	{
		m_xAngularVelocity.Set(0.0f, 0.0f, 0.0f);
		HandleOrientationConstraints();
		CalculateWorldInvInertiaTensor();
	}
	if (!m_bAxiallyAligned && m_eCollisionProxy == COLLISION_PROXY_OBB)
	{
		DestroyContactClusters();
		TestForNewContacts();
	}
	const Kelvo_AVector3 D = m_xForceEffect + m_xJumpVelocity * Kelvo_Physics_System::GetTimeSlice();
	KeepVertexPositionsAsPrevious();
	m_xPreviousCentreOfMass = m_xCentreOfMass;
	MoveWithRestFrame();
	m_xLinearVelocity = D;
	rxSweep.m_xDirection = D;
	rxSweep.m_fDistance = rxSweep.m_xDirection.NormaliseReturningMagnitude();
	rxSweep.m_bEndedInsideFace = false;
	return !(rxSweep.m_fDistance < kfLeastDisplacement);
}

// One sweep: as far as the world and the bodies allow, then what the hit does to the rest.
bool Kelvo_Physics_RigidBodyInstance::SweepActor(Kelvo_Physics_ActorSweep& rxSweep)
{
	rxSweep.ForgetHits();
	f32 fAllowed = HasSpheres(m_eCollisionProxy) ? SweepActorSpheresThroughWorld(rxSweep)
												  : SweepActorBoxThroughWorld(rxSweep);
	if (rxSweep.m_bEndedInsideFace)
		return false;
	if (fAllowed > 0.0f)
		fAllowed = SweepActorThroughBodies(rxSweep, fAllowed);
	if (fAllowed > 0.0f)
	{
		m_xCentreOfMass += rxSweep.m_xDirection * fAllowed;
		rxSweep.m_fDistance -= fAllowed;
	}
	if (rxSweep.m_fDistance < kfLeastRemaining)
		return false;
	m_bHasHitSomething = true;
	if (rxSweep.m_uNumberOfRecords == 0)
		return false;
	return ResolveActorHit(rxSweep);
}

// The test box, and the cache around it, enclose the box's corners where the box is now and where
// the sweep would take it. The corners are placed from the centre of mass rather than read from the
// stored vertex positions: those date from the end of the last step, before the rest-frame carry,
// the contact corrections and this step's earlier sweeps moved the body.
f32 Kelvo_Physics_RigidBodyInstance::SweepActorBoxThroughWorld(Kelvo_Physics_ActorSweep& rxSweep)
{
	const Kelvo_AVector3 S = rxSweep.m_xDirection * rxSweep.m_fDistance;
	CalculateRenderingPosition();
	const Kelvo_Physics_RigidBody_ObjectMesh& rxMesh = *m_pxDefinition->GetObjectMesh();
	m_xBoundingBox.Reset();
	for (u32 i = 0; i < rxMesh.GetNumberOfVertices(); ++i)
	{
		const Kelvo_AVector3 p = rxMesh.GetVertexPosition(i) * m_xInstanceOrientation + m_xInstancePosition;
		m_xBoundingBox.Set(p.ToVector3());
		m_xBoundingBox.Set((p + S).ToVector3());
	}
	m_xEnvironmentCache.Update(m_xBoundingBox, kfCacheMargin);
	Kelvo_Physics_Tri xInside;
	const f32 tMin = FirstWorldFaces(Kelvo_Physics_Broadphase_System::GetBodyOBB(this), S, m_xEnvironmentCache,
									 rxSweep, xInside);
	if (tMin < kfDeepInsideTime)
	{
		LeaveWorldFace(xInside);
		rxSweep.m_bEndedInsideFace = true;
		return 0.0f;
	}
	return tMin < 1.0f ? Kelvo_Maths::Max(tMin * rxSweep.m_fDistance - Kelvo_Physics_ActorSweep::kfSkin, 0.0f)
					   : rxSweep.m_fDistance;
}

f32 Kelvo_Physics_RigidBodyInstance::SweepActorSpheresThroughWorld(Kelvo_Physics_ActorSweep& rxSweep)
{
	m_xBoundingBox.Reset();
	m_xBoundingBox.Set(m_xCentreOfMass.ToVector3());
	m_xBoundingBox.Set((m_xCentreOfMass + rxSweep.m_xDirection * rxSweep.m_fDistance).ToVector3());
	m_xBoundingBox.Grow(m_pxDefinition->GetMaximumRadius());
	m_xEnvironmentCache.Update(m_xBoundingBox, kfCacheMargin);
	return Kelvo_Physics_SphereGroup(*this).SweptSpheresVsEnvironment(
		rxSweep.m_xDirection, rxSweep.m_fDistance, m_xEnvironmentCache, rxSweep.m_axRecords,
		rxSweep.m_uNumberOfRecords, Kelvo_Physics_ActorSweep::kuMaxRecords);
}

// The actor is not swept on: it stops where it is, falls no further, and only a shallow overlap is
// pushed out, so that a body stuck deep in the world does not jump.
void Kelvo_Physics_RigidBodyInstance::LeaveWorldFace(const Kelvo_Physics_Tri& xTri)
{
	m_xJumpVelocity.Set(0.0f, 0.0f, 0.0f);
	UnlinkFromRestFrame();
	m_bHasHitSomething = true;
	f32 fDepth;
	Kelvo_AVector3 xPushOut;
	if (Kelvo_Physics_CCD::DoesOBBIntersectTri(Kelvo_Physics_Broadphase_System::GetBodyOBB(this), xTri, fDepth,
											   xPushOut) &&
		fDepth < kfDeepestPushOut)
		m_xCentreOfMass += xPushOut * Kelvo_Maths::Max(kfLeastPushOut, fDepth);
	SetCollisionTestAABB(false);
	m_xLinearVelocity = m_xCentreOfMass - m_xPreviousCentreOfMass;
}
