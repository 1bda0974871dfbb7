// The character controller's sweep against other bodies: what an actor may not walk into. Static
// and externally controlled bodies always stop it (unless it ignores the latter); other actors stop
// only an actor that must not push them; free dynamic bodies never do (the contact pass pushes them
// instead). A body stopping an actor is woken and told of it, and carries the actor on its rest
// frame when the actor lands on it.
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_OBB.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_ActorSweep.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Broadphase_Query.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Broadphase_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_CCD.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_CollisionMesh_Iterator.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyDefinition.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Tri.h"

namespace
{
typedef Kelvo_Physics_RigidBodyInstance Body;

const u32 kuPolygonFlagsMask = 0xFFFF;

// Box A moving by S against B's box: an earlier touch than rfTime becomes the only hit.
void SweepAgainstBox(const Kelvo_OBB& A, const Kelvo_AVector3& S, Body& rxBody, f32& rfTime,
					 Kelvo_Physics_ActorSweep& rxSweep)
{
	const Kelvo_OBB B = Kelvo_Physics_Broadphase_System::GetBodyOBB(&rxBody);
	Kelvo_AVector3 n;
	if (!Kelvo_Physics_CCD::FindTimeOfIntersection_SweptOBBVsOBB(A, B, S, rfTime, n, true))
		return;
	n.Normalise();
	rxSweep.SetOnlyRecord(n, 0, Kelvo_Physics_CollisionData::kuNoFace, false);
	rxSweep.m_pxBodyHit = &rxBody;
}

// Box A moving by S against the triangles of B's collision mesh placed in the world. A triangle
// that already overlaps the box makes rfTime -1: the actor may not move at all. Of two triangles
// met at one time, the one running more against the motion is kept.
void SweepAgainstMesh(const Kelvo_OBB& A, const Kelvo_AVector3& S, Body& rxBody, f32& rfTime,
					  Kelvo_Physics_ActorSweep& rxSweep)
{
	const Kelvo_AVector3& xPosition = rxBody.GetRenderingPosition();
	const Kelvo_AVector3& u = rxSweep.m_xDirection;
	Kelvo_Physics_CollisionMesh_Iterator xIt(rxBody.m_pxDefinition->GetCollisionMesh());
	Kelvo_Physics_Tri xTri;
	for (xIt.AccessFirstTri(); xIt.GetCurrentTri(xTri); xIt.AccessNextTri())
	{
		xTri.Transform(rxBody.m_xInstanceOrientation, xPosition);
		u32 uSeparatingAxis = 0;
		bool bEdge;
		Kelvo_AVector3 n;
		const f32 t =
			Kelvo_Physics_CCD::FindTimeOfIntersection_SweptOBBVsTri(A, S, xTri, n, uSeparatingAxis, bEdge, true);
		if (t < 0.0f)
		{
			rfTime = -1.0f;
			return;
		}
		const bool bTie =
			t == rfTime && rxSweep.m_uNumberOfRecords > 0 && n * u < rxSweep.m_axRecords[0].m_xNormal * u;
		if (!(t < rfTime) && !bTie)
			continue;
		rfTime = t;
		rxSweep.SetOnlyRecord(n, xIt.GetFlagsOfCurrentTri() & kuPolygonFlagsMask, Kelvo_Physics_CollisionData::kuNoFace,
							  bEdge);
		rxSweep.m_pxBodyHit = &rxBody;
	}
}
} // namespace

// The test box is the sweep's box, from the world pass.
f32 Kelvo_Physics_RigidBodyInstance::SweepActorThroughBodies(Kelvo_Physics_ActorSweep& rxSweep, f32 fAllowed)
{
	Kelvo_Physics_Broadphase_Query xQuery;
	xQuery.MakeQuery(m_xBoundingBox, true, !m_bIgnoreExternalControlObjects,
					 m_bActor_DontPushActors && !m_bIgnoreDynamicObjects, false);
	const Kelvo_AVector3 S = rxSweep.m_xDirection * fAllowed;
	const Kelvo_OBB A = Kelvo_Physics_Broadphase_System::GetBodyOBB(this);
	f32 fTime = 1.0f;
	for (const Kelvo_Physics_Broadphase_Entry* px = xQuery.GetFirstEntry(); px; px = px->GetNextEntry())
	{
		Body* pxBody = px->GetInstance();
		if (!CollisionGroupsAllowCollision(pxBody) || pxBody == this || pxBody->m_iHandle == m_iHandleToIgnore ||
			pxBody->m_bIgnoreDynamicObjects)
			continue;
		if (pxBody->m_eCollisionProxy != COLLISION_PROXY_POLYGONAL)
			SweepAgainstBox(A, S, *pxBody, fTime, rxSweep);
		else if (pxBody->m_pxDefinition && pxBody->m_pxDefinition->GetCollisionMesh())
			SweepAgainstMesh(A, S, *pxBody, fTime, rxSweep);
	}
	if (fTime < 0.0f)
		return 0.0f;
	if (!(fTime < 1.0f))
		return fAllowed;
	if (rxSweep.m_pxBodyHit)
		ActorStoppedByBody(rxSweep);
	return Kelvo_Maths::Max(fTime * fAllowed - Kelvo_Physics_ActorSweep::kfSkin, 0.0f);
}

void Kelvo_Physics_RigidBodyInstance::ActorStoppedByBody(const Kelvo_Physics_ActorSweep& rxSweep)
{
	Body* pxBody = rxSweep.m_pxBodyHit;
	if (pxBody->m_bAsleep)
		pxBody->WakeUp();
	AddObjectCollisionReport(pxBody);
	pxBody->AddObjectCollisionReport(this);
	const bool bLands = rxSweep.m_axRecords[0].m_xNormal * GetGravityDirection() < kfFloorCosine;
	if (pxBody->m_bOwnsRestFrame && !m_bOwnsRestFrame && bLands)
		LinkToRestFrame(pxBody->m_pxRestFrame);
}
