/*
 * Walks a mob member along a waypoint route whose end suits what the mob is doing. SetRoute picks
 * the destination waypoint and, unless the mob is ranged, swaps it for an unblocked neighbour when
 * it is blocked or the member is attacking an object; it then searches the graph with the buffer
 * and search settings held by Quor_Project_Route_Manager. HasClearPath supports those choices with
 * a box sweep. Update asks for a new route when the member moves away from its next point, and
 * Activate and Deactivate keep the member's heading flag in step with the walk.
 */
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_MobGetTo.h"

#include <cstring>

#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_MovementQuery.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Route_Manager.h"

namespace
{
typedef Quor_Project_Route_Manager Routes;
constexpr f32 kfStillSpeedSq = 0.01f;
constexpr f32 kfRefreshTime = 1.0f;
// The cosine of 120 degrees: a member moving at right angles to its next point (cosine 0) keeps
// its route, one moving straight away from it (-1) gets a new one.
constexpr f32 kfAwayCosine = -0.5f;
constexpr f32 kfSmallBoxHalfExtent = 0.01f; // a member without a body sweeps a small cube
constexpr u32 kuSearchFlags = 3;

const Kelvo_AI_Navigation_Handler& Graph() { return *Routes::GetCurrentNavHandler(); }

// An index beyond the graph's waypoints gives null, so callers can pass on a failed lookup and
// test only the result.
const Kelvo_AI_NavVertex* Waypoint(u16 usWaypoint)
{
	const Kelvo_AI_Navigation_Handler& rxGraph = Graph();
	return usWaypoint < rxGraph.m_usNumWaypoints ? &rxGraph.m_pxWaypointStorage[usWaypoint] : nullptr;
}

bool IsBlocked(const Kelvo_AI_NavVertex& rxWaypoint) { return (rxWaypoint.m_usFlags & Routes::kusWaypointFlagBlocked) != 0; }

Kelvo_Vector_3 Unit(Kelvo_Vector_3 v)
{
	v.Normalise();
	return v;
}
} // namespace

Quor_Project_Behaviour_MobGetTo::~Quor_Project_Behaviour_MobGetTo() = default;

void Quor_Project_Behaviour_MobGetTo::MarkHeadingToAttractor(bool bSet) const
{
	if (Vand_ServerActor_NPC* pxMember = GetNPC())
		pxMember->SetNPCFlag(Vand_ServerActor_NPC::kuMobHeadingToMobAttractor, bSet);
}

bool Quor_Project_Behaviour_MobGetTo::Activate()
{
	if (!Quor_Project_Behaviour_Shared_GetToPosition::Activate())
		return false;
	MarkHeadingToAttractor(true);
	return true;
}

void Quor_Project_Behaviour_MobGetTo::Deactivate()
{
	Quor_Project_Behaviour_Shared_GetToPosition::Deactivate();
	MarkHeadingToAttractor(false);
}

void Quor_Project_Behaviour_MobGetTo::Update(float fTimeslice)
{
	if (!m_pxBrain->CanMove() || IsFinished() || IsInError() || m_iRouteLength <= 0)
		return;
	m_fRouteRefreshalTimer += fTimeslice;
	if (m_fRouteRefreshalTimer <= kfRefreshTime)
		return;
	const Kelvo_Vector_3 xToPoint = m_xCurrentDestination - CharacterPosition();
	// Almost on the point there is no usable direction to normalise, so the heading test is left
	// out.
	if (xToPoint.MagnitudeSquared() < 1e-6f)
		return;
	Kelvo_Vector_3 xVelocity(0.0f, 0.0f, 0.0f);
	m_pxBrain->GetActorVelocity(xVelocity);
	if (Unit(xVelocity) * Unit(xToPoint) < kfAwayCosine)
		RefreshRoute(m_xFinalDestination);
}

void Quor_Project_Behaviour_MobGetTo::MoveAlongRoute(float fTimeslice)
{
	Quor_Project_Behaviour_Shared_GetToPosition::MoveAlongRoute(fTimeslice);
	// Set after the inherited step, so that a threshold chosen there does not stand on the final
	// leg.
	if (m_eState == MOVING_TO_DESTINATION)
		m_fTargetReachedThreshold = kfArrivalThreshold;
}

bool Quor_Project_Behaviour_MobGetTo::HasClearPath(const Kelvo_Vector_3& xFrom, const Kelvo_Vector_3& xTo) const
{
	const Vand_ServerEntity_Actor* pxActor = m_pxBrain->m_pxMyServerActor;
	const Kelvo_Physics_Object* pxBody = pxActor ? pxActor->m_pxDynamicObject : nullptr;
	Kelvo_Vector_3 xHalf(kfSmallBoxHalfExtent, kfSmallBoxHalfExtent, kfSmallBoxHalfExtent);
	u16 usIgnore = 0;
	if (pxBody)
	{
		xHalf = pxBody->GetBoundingBox().GetSize() * 0.5f;
		usIgnore = pxBody->GetFlagsOfPolysToIgnore();
	}
	// Shifts the box's centre by half its height towards negative y, so that the given points lie
	// on its y face and not at its middle. With a half height of 0.9 and a point at y = 0 the
	// centre is at -0.9 and the box spans -1.8 to 0.
	const Kelvo_Vector_3 xRaise(0.0f, -xHalf.y, 0.0f);
	const Kelvo_Vector_3 xStart = xFrom + xRaise;
	const Kelvo_Vector_3 xEnd = xTo + xRaise;
	Kelvo_AMatrix3x3 xAxes;
	xAxes.Identity();
	const Kelvo_OBB xBox(Kelvo_AVector3(xHalf), Kelvo_AVector3(0.0f, 0.0f, 0.0f), xAxes);
	const Kelvo_Physics_MovementQuery xQuery(Kelvo_AVector3(xStart), Kelvo_AVector3(xEnd - xStart), xBox,
											 Kelvo_Physics_MovementQuery::KELVO_PMQCP_OBB, usIgnore, true, true, true, false, true,
											 false, 0xFFFFFFFFu, 0xFFFFFFFFu);
	// The sweep gives the position the box reached; the path counts as clear when that is close
	// enough to the wanted end.
	return (s_pfnSweep(xQuery) - xEnd).MagnitudeSquared() < kfClearPathSq;
}

bool Quor_Project_Behaviour_MobGetTo::SetRoute()
{
	if (!Routes::s_pxPreAllocatedRouteBuffer)
		return false;
	ResetRouteFollowingParameters(CharacterSpeedSquared() < kfStillSpeedSq);
	m_eState = BEGINNING_ROUTE;
	const Kelvo_AI_Navigation_Handler& rxGraph = Graph();
	const Kelvo_Vector_3 xPosition = CharacterPosition();
	u16 usDestination = rxGraph.FindWaypointNearestTo(m_xFinalDestination, Kelvo_AI_Navigation_Handler::kucAnyZone, false);
	Routes::UpdateCurrentWaypoint(xPosition, m_usCurrentWaypoint);
	const bool bAtObject = m_pxBrain->HasBrainFlag(Quor_Project_Brain::kuMobAttackingNonActor);
	// Sharing a waypoint with the destination normally needs no search. A member attacking an
	// object must also have a clear sweep to its place; with something in between it goes on to
	// look for a neighbour to approach from.
	if (rxGraph.IsPositionInWaypoint(m_xFinalDestination, m_usCurrentWaypoint) &&
		!(bAtObject && !HasClearPath(xPosition, m_xFinalDestination)))
		return SetOneEntryRoute(usDestination);

	const Kelvo_AI_NavVertex* pxDestination = Waypoint(usDestination);
	if (!pxDestination)
		return false;
	const bool bRangedMob = Vand_PlayerUpgrades::m_uHaldaMobLevel == 2 && !bAtObject;
	if (!bRangedMob && (IsBlocked(*pxDestination) || bAtObject))
	{
		u16 usFree = Kelvo_AI_Navigation_Handler::kusNoWaypoint;
		// The first neighbour that passes wins, so the order of the links decides and not the
		// distance. With none, SetRoute fails instead of heading for the unsuitable waypoint.
		for (u32 uLink = 0; uLink < pxDestination->m_ucNumConnections && usFree == Kelvo_AI_Navigation_Handler::kusNoWaypoint; ++uLink)
		{
			const u16 usNeighbour = pxDestination->m_pxConnections[uLink].m_usIndex;
			const Kelvo_AI_NavVertex* pxNeighbour = Waypoint(usNeighbour);
			if (pxNeighbour && !IsBlocked(*pxNeighbour) && HasClearPath(pxNeighbour->m_xPosition, m_xFinalDestination))
				usFree = usNeighbour;
		}
		if (usFree == Kelvo_AI_Navigation_Handler::kusNoWaypoint)
			return false;
		usDestination = usFree;
	}
	// The swap above may have chosen the waypoint the member is already in.
	if (usDestination == m_usCurrentWaypoint)
		return SetOneEntryRoute(usDestination);
	m_usDestWaypoint = usDestination;

	const u16 usNearest = rxGraph.FindWaypointNearestTo(xPosition, Kelvo_AI_Navigation_Handler::kucAnyZone, false);
	const u16 usStart = FindStartWaypoint(usNearest);
	if (usStart == Kelvo_AI_Navigation_Handler::kusNoWaypoint)
		return false;
	m_usStartWaypoint = usStart;

	u16* pusBuffer = Routes::s_pxPreAllocatedRouteBuffer;
	int iLength = 0;
	// The search takes plain function pointers, so the destination and the ranged limit reach them
	// through the route manager's statics: both must be set before the search, and the destination
	// is reset straight after it.
	Routes::SetRouteDestination(m_usDestWaypoint);
	bool (*pfnGoal)(int) = Routes::GoalAchievedFunction;
	if (bRangedMob)
	{
		const Vand_ServerActor_NPC* pxMember = GetNPC();
		const f32 fMax = pxMember ? pxMember->m_axWeaponData[Vand_ServerActor_NPC::WEAPON_RANGED].m_fMaxDistance : 0.0f;
		Routes::SetMobRequiredRangeSq(fMax * fMax);
		pfnGoal = Routes::MobRangedGoalAchievedFunction;
	}
	Routes::GetCurrentNavHandler()->FindRouteCustom(pusBuffer, iLength, Routes::s_iLargestRouteLength, usStart, m_usDestWaypoint,
													kuSearchFlags, Routes::GoalCostEstimateFunction,
													Kelvo_AI_Navigation_System::DefaultTraversalCostFunction, pfnGoal,
													Routes::LinkFlagsTestFunction);
	Routes::ResetRouteDestination();
	Routes::RemoveRedundantWaypointsFromRoute(pusBuffer, iLength);

	// The search began at a substitute start, so the nearest waypoint is put in front: with 4
	// nearest, a route 7, 9, 12 becomes 4, 7, 9, 12. The length test keeps the shift inside the
	// buffer; a full route is used without the extra entry. The ranges overlap, which memmove
	// allows and memcpy does not.
	if (usStart != usNearest && iLength > 0 && iLength < Routes::s_iLargestRouteLength)
	{
		std::memmove(pusBuffer + 1, pusBuffer, size_t(iLength) * sizeof(u16));
		pusBuffer[0] = usNearest;
		++iLength;
		m_usStartWaypoint = usNearest;
	}
	return iLength > 0 && TakeRouteFromBuffer(iLength);
}
