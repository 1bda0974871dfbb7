/*
 * Moves a box along a displacement in straight legs, turning along what it touches. For each leg
 * the constructor has SweepWorld and then SweepBodies shorten the allowed distance, advances the
 * end position by it, and lets Slide choose the next direction. The Leg record carries the unit
 * direction, the distance left, the touch normal and the face between these steps. The sweeps read
 * m_xEndPosition as the leg's start, so it must be advanced only after both have run.
 */
#include "Kelvo/Independent/Physics/Kelvo_Physics_MovementQuery_Results.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Broadphase_Query.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Broadphase_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_CCD.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_CollisionMesh_Iterator.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_EnvironmentCache.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_MovementQuery.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyDefinition.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_SphereGroup.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Tri.h"

namespace
{
typedef Kelvo_Physics_RigidBodyInstance Body;

const u32 kuNoFace = 0xFFFFFFFFu;
// Each leg stops this short of the touch it found.
const f32 kfBackOff = 0.005f;
// A swept box further inside a face than this started inside it.
const f32 kfStartsInsideFace = -0.1f;
const f32 kfSmallestDistanceLeft = 0.0001f;
// cos 45 degrees: steeper normals are floor or ceiling, shallower ones wall.
const f32 kfFloorNormal = 0.70710677f;
// A face with this polygon flag turns a sideways slide into a climb.
const u16 kusClimbFlag = 0x10;
// The climb's direction before normalising has this Y (up, since +Y is down).
const f32 kfClimbY = -30.0f;
const f32 kfSlideOvershoot = 1.01f;
const f32 kfShortestSlide = 0.1f;

// The box does not turn during a query, so only its centre moves with the reference point.
Kelvo_OBB MovingBox(const Kelvo_Physics_MovementQuery& xInput, const Kelvo_AVector3& E)
{
	const Kelvo_OBB& xBox = xInput.GetOBB();
	return Kelvo_OBB(xBox.m_xHalfExtents, E + xBox.m_xCentre, xBox.m_xOrientation);
}

// The region a leg from E by V sweeps through, grown by the box's largest half extent.
Kelvo_Bounding_Box LegRegion(const Kelvo_Physics_MovementQuery& xInput, const Kelvo_AVector3& E, const Kelvo_AVector3& V)
{
	Kelvo_Bounding_Box xRegion;
	xRegion.Reset();
	xRegion.Set(E.ToVector3());
	xRegion.Set((E + V).ToVector3());
	xRegion.Grow(xInput.GetOBB().GetMaximumHalfExtent());
	return xRegion;
}

// Both sides must agree. A query in group 1 that collides with group 2 meets a body of group 2
// only if that body also collides with group 1; a zero mask on either side meets nothing.
bool GroupsMatch(const Kelvo_Physics_MovementQuery& xInput, const Body* pxBody)
{
	return (pxBody->m_uCollisionGroupsBelongedTo & xInput.GetCollisionGroupsToCollideWIth()) != 0 &&
		   (pxBody->m_uCollisionGroupsToCollideWith & xInput.GetCollisionGroups()) != 0 &&
		   pxBody->m_iHandle != xInput.GetHandleToIgnore();
}

// A polygonal body's mesh swept by the box: T lowered to the earliest front-face touch (-1 for a box
// that starts touching or inside), N its normal (among equal times the one most against V) and the
// flags of the chosen triangle (0 when none was chosen).
void SweepMesh(const Body* pxBody, const Kelvo_OBB& xBox, const Kelvo_AVector3& V, f32& T, Kelvo_AVector3& N, u16& F)
{
	u16 usFlags = 0;
	Kelvo_Physics_CollisionMesh_Iterator it(pxBody->m_pxDefinition->GetCollisionMesh());
	const Kelvo_AVector3& xPosition = pxBody->GetRenderingPosition();
	Kelvo_Physics_Tri xTri;
	for (it.AccessFirstTri(); it.GetCurrentTri(xTri); it.AccessNextTri())
	{
		// The mesh triangle is brought into world space, where the box and V already are.
		xTri.Transform(pxBody->m_xInstanceOrientation, xPosition);
		Kelvo_AVector3 xNormal;
		u32 uFirstPlane = 0;
		bool bHitEdge;
		const f32 t = Kelvo_Physics_CCD::FindTimeOfIntersection_SweptOBBVsTri(xBox, V, xTri, xNormal, uFirstPlane, bHitEdge, true);
		// A time of exactly 0 counts as touching too. No later triangle needs a look, because a
		// negative T makes SweepBodies allow no travel.
		if (t <= 0.0f)
		{
			T = -1.0f;
			break;
		}
		// With V along +X, normals (-1, 0, 0) and (-0.7, -0.7, 0) at the same time give -1 and
		// -0.7, so the first one, facing the motion more squarely, is taken.
		if (t < T || (t == T && xNormal * V < N * V))
		{
			T = t;
			N = xNormal;
			usFlags = it.GetFlagsOfCurrentTri();
		}
	}
	F = usFlags;
}
} // namespace

Kelvo_Physics_MovementQuery_Results::Kelvo_Physics_MovementQuery_Results(const Kelvo_Physics_MovementQuery& xInput)
	: m_xAllowedDisplacement(0.0f, 0.0f, 0.0f), m_xEndPosition(xInput.GetStartPosition())
{
	Leg xLeg;
	xLeg.m_xDirection = xInput.GetDisplacement();
	// The direction becomes a unit vector and its length the distance to spend. A length of 0 runs
	// no leg and leaves the end at the start.
	xLeg.m_fDistanceLeft = xLeg.m_xDirection.NormaliseReturningMagnitude();
	xLeg.m_xNormal.Set(0.0f, 0.0f, 0.0f);
	Kelvo_Physics_EnvironmentCache xCache;
	// Set before the first Update, because SweepWorld does not filter the cached faces again.
	xCache.SetFlagsOfPolysToIgnore(xInput.GetFlagsToIgnore());
	const bool bObjectTests = xInput.GetCollideWithStaticObjects() || xInput.GetCollideWithExternalControlObjects() ||
							  xInput.GetCollideWithDynamicObjects();
	for (u32 uLeg = 0; xLeg.m_fDistanceLeft > 0.0f && uLeg < kuMaxLegs; ++uLeg)
	{
		// The face and flags are per leg, but the normal is not reset. A leg that touches nothing
		// uses up its whole distance and returns before Slide could read an old normal.
		xLeg.m_uFaceID = kuNoFace;
		xLeg.m_usSlideFlags = 0;
		xLeg.m_fAllowed = xLeg.m_fDistanceLeft;
		// False means the box started inside a face: the query ends with what the earlier legs
		// gained.
		if (xInput.GetCollideWithEnvironment() && !SweepWorld(xInput, xCache, xLeg))
			return;
		if (bObjectTests && xLeg.m_fAllowed > 0.0f)
			SweepBodies(xInput, xLeg);
		// A leg may allow no travel and still go on to Slide, which can turn it along the surface;
		// kuMaxLegs bounds such legs.
		if (xLeg.m_fAllowed > 0.0f)
		{
			const Kelvo_AVector3 xTravel = xLeg.m_xDirection * xLeg.m_fAllowed;
			m_xEndPosition += xTravel;
			m_xAllowedDisplacement += xTravel;
			// The back-off stays in the distance left. With 2 left and a world touch halfway,
			// 0.995 is travelled and 1.005 remains.
			xLeg.m_fDistanceLeft -= xLeg.m_fAllowed;
		}
		// When stopping at the first collision, the query is one leg whether or not it touched.
		if (xInput.GetStopAtFirstCollision() || xLeg.m_fDistanceLeft < kfSmallestDistanceLeft || !Slide(xInput, xLeg))
			return;
	}
}

bool Kelvo_Physics_MovementQuery_Results::SweepWorld(const Kelvo_Physics_MovementQuery& xInput,
													 Kelvo_Physics_EnvironmentCache& rxCache, Leg& rxLeg) const
{
	const Kelvo_AVector3 V = rxLeg.m_xDirection * rxLeg.m_fDistanceLeft;
	// With a margin of 0 the held box is this leg's region itself, so a later leg refills the
	// cache unless its region lies inside.
	rxCache.Update(LegRegion(xInput, m_xEndPosition, V), 0.0f);
	const Kelvo_OBB xBox = MovingBox(xInput, m_xEndPosition);
	if (xInput.GetCollisionProxy() == Kelvo_Physics_MovementQuery::KELVO_PMQCP_SPHERE ||
		xInput.GetCollisionProxy() == Kelvo_Physics_MovementQuery::KELVO_PMQCP_SPHERESTACK)
	{
		// The sphere sweep returns a distance, not a fraction of V. The started-inside test and
		// the back-off below belong to the box sweep alone.
		const Kelvo_Physics_SphereGroup xGroup(xBox, xInput.GetCollisionProxy() == Kelvo_Physics_MovementQuery::KELVO_PMQCP_SPHERESTACK);
		bool bHitEdge;
		rxLeg.m_fAllowed = xGroup.SweptSpheresVsEnvironment(rxLeg.m_xDirection, rxLeg.m_fDistanceLeft, rxCache,
															  rxLeg.m_xNormal, rxLeg.m_uFaceID, bHitEdge);
		return true;
	}
	f32 t = 1.0f;
	// Times are fractions of V, and 1 means no touch. A time of exactly 0 ends the search, since
	// the leg can no longer move.
	for (Kelvo_Physics_EnvironmentCache_Face* px = rxCache.GetFaceList(); px && t != 0.0f; px = px->m_pxNext)
	{
		Kelvo_AVector3 xNormal;
		bool bHitEdge;
		const f32 fTime = Kelvo_Physics_CCD::FindTimeOfIntersection_SweptOBBVsTri(
			xBox, V, px->m_xTri, xNormal, px->m_uLastSeparationPlane, bHitEdge, true);
		if (fTime < kfStartsInsideFace)
			return false;
		if (fTime < t)
		{
			t = fTime;
			rxLeg.m_xNormal = xNormal;
			rxLeg.m_uFaceID = px->m_uFaceID;
		}
	}
	// A touch closer than the back-off is clamped to 0, so the box is not moved backwards: with 2
	// left, t = 0.001 gives 0.002 - 0.005, hence 0. Slightly negative times end the same way.
	rxLeg.m_fAllowed = t < 1.0f ? Kelvo_Maths::Max(t * rxLeg.m_fDistanceLeft - kfBackOff, 0.0f) : rxLeg.m_fDistanceLeft;
	return true;
}

// The broadphase's region is the leg's box grown as for the world; bodies whose groups miss the
// query's either way, and the body to ignore, are passed through.
void Kelvo_Physics_MovementQuery_Results::SweepBodies(const Kelvo_Physics_MovementQuery& xInput, Leg& rxLeg) const
{
	const Kelvo_AVector3 V = rxLeg.m_xDirection * rxLeg.m_fDistanceLeft;
	const Kelvo_Bounding_Box xRegion = LegRegion(xInput, m_xEndPosition, V);
	Kelvo_Physics_Broadphase_Query xQuery;
	xQuery.MakeQuery(xRegion, xInput.GetCollideWithStaticObjects(), xInput.GetCollideWithExternalControlObjects(),
					 xInput.GetCollideWithActorObjects(), xInput.GetCollideWithDynamicObjects());
	const Kelvo_OBB xBox = MovingBox(xInput, m_xEndPosition);
	f32 T = 1.0f;
	for (const Kelvo_Physics_Broadphase_Entry* px = xQuery.GetFirstEntry(); px; px = px->GetNextEntry())
	{
		const Body* pxBody = px->GetInstance();
		if (!GroupsMatch(xInput, pxBody))
			continue;
		// A polygonal body without a definition or a mesh is passed through; it is not met as a
		// box instead.
		if (pxBody->m_eCollisionProxy == COLLISION_PROXY_POLYGONAL)
		{
			if (pxBody->m_pxDefinition && pxBody->m_pxDefinition->GetCollisionMesh())
				SweepMesh(pxBody, xBox, V, T, rxLeg.m_xNormal, rxLeg.m_usSlideFlags);
			continue;
		}
		if (Kelvo_Physics_CCD::FindTimeOfIntersection_SweptOBBVsOBB(xBox, Kelvo_Physics_Broadphase_System::GetBodyOBB(pxBody),
																	 V, T, rxLeg.m_xNormal, false))
		{
			// Slide looks up world flags for any other value, so a face left by this leg's world
			// sweep is cleared.
			rxLeg.m_uFaceID = kuNoFace;
			// Slide's projection needs a unit normal.
			rxLeg.m_xNormal.Normalise();
		}
	}
	if (T < 0.0f)
		rxLeg.m_fAllowed = 0.0f;
	else if (T < 1.0f)
		rxLeg.m_fAllowed = Kelvo_Maths::Max(T * rxLeg.m_fAllowed - kfBackOff, 0.0f);
}

bool Kelvo_Physics_MovementQuery_Results::Slide(const Kelvo_Physics_MovementQuery& xInput, Leg& rxLeg)
{
	if (rxLeg.m_uFaceID != kuNoFace)
		rxLeg.m_usSlideFlags = Kelvo_Physics_Environment::GetFaceFlags(rxLeg.m_uFaceID);
	// +Y is down, so a strongly negative Y is a floor. A query displaced straight up or down ends
	// on a floor or climb face and does not creep along it. The query's own displacement is
	// tested, not the leg's direction, which earlier slides may have turned.
	const Kelvo_AVector3& N = rxLeg.m_xNormal;
	const bool bClimbFace = (rxLeg.m_usSlideFlags & kusClimbFlag) != 0;
	const Kelvo_AVector3& xDisplacement = xInput.GetDisplacement();
	if ((N.m_fY < -kfFloorNormal || bClimbFace) && xDisplacement.m_fX == 0.0f && xDisplacement.m_fZ == 0.0f)
		return false;
	Kelvo_AVector3& D = rxLeg.m_xDirection;
	if (bClimbFace && N.m_fY > -kfFloorNormal && N.m_fY < kfFloorNormal)
	{
		// A direction of (1, 0, 0) becomes about (0.033, -0.999, 0), almost straight up.
		D.m_fY = kfClimbY;
		D.Normalise();
	}
	// p is the part of D going into the surface. Taking away 1.01 times it leaves D pointing
	// slightly outwards, so the next leg does not run into the same face. D = (0.6, 0, 0.8)
	// against N = (-1, 0, 0) gives p = 0.6 and D = (-0.006, 0, 0.8).
	const f32 p = -D * N;
	if (p > 0.0f)
		D += N * (kfSlideOvershoot * p);
	// A head-on D = (1, 0, 0) is left with length 0.01, below 0.1, and the query ends. Otherwise D
	// is a unit vector again and the next leg spends all of the distance left along it, with no
	// loss for the turn.
	return !(D.NormaliseReturningMagnitude() < kfShortestSlide);
}
