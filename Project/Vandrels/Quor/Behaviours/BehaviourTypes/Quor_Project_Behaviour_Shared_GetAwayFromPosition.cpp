/*
 * Plans and walks a route away from a threat. The creation message supplies the threat point, and
 * SetRoute searches for a waypoint far enough from it. Update then decides when that route is out
 * of date, and PerFrameUpdate walks it with the state steps and stuck test inherited from getting
 * to a position. The search takes its threat and range from state shared in the route manager and
 * leaves its result in a shared buffer, so SetRoute sets, searches, clears and copies in one go.
 */
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetAwayFromPosition.h"

#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Route_Manager.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"

namespace
{
typedef Quor_Project_Route_Manager Routes;

constexpr u32 kuNoGuid = 999;
constexpr f32 kfStillSpeedSq = 0.01f;
constexpr f32 kfOffCourseTime = 1.0f;
// Cosine of 120 degrees: a velocity pointing farther than that from the destination counts as off
// course.
constexpr f32 kfOffCourseCosine = -0.5f;

Kelvo_Vector_3 Unit(Kelvo_Vector_3 v)
{
	v.Normalise();
	return v;
}

Kelvo_Vector_3 Horizontal(Kelvo_Vector_3 v)
{
	v.y = 0.0f;
	return Unit(v);
}

// The entity is looked up by GUID at each call and no pointer is kept, so a threat that has left
// the level simply reads as null.
const Kelvo_ServerEntity_PhysicalObject* FindThreat(u32 uGuid)
{
	return uGuid != kuNoGuid ? Kelvo_ServerEntity_PhysicalObject::FindEntity(uGuid) : nullptr;
}
} // namespace

// Waypoints count as reached within the default range, whatever range the message gives.
Quor_Project_Behaviour_Shared_GetAwayFromPosition::Quor_Project_Behaviour_Shared_GetAwayFromPosition(Quor_Project_Brain* pxBrain)
	: Quor_Project_Behaviour_Shared_GetToPosition(TYPE, pxBrain)
{
}

Quor_Project_Behaviour_Shared_GetAwayFromPosition::~Quor_Project_Behaviour_Shared_GetAwayFromPosition() = default;

bool Quor_Project_Behaviour_Shared_GetAwayFromPosition::HandleMessage(const Kelvo_Message* pxMessage)
{
	if (pxMessage->GetMsgID() != Quor_Msg_Create_Movement_Behaviour::MSG_ID)
		return false;
	if (const auto* pxData = pxMessage->GetPayload<Quor_Msg_Create_Movement_Behaviour>())
	{
		m_xAwayFromPosition = pxData->m_xPosition.Get();
		m_fRange = pxData->m_fRange;
		m_uTargetGuid = pxData->m_uTargetGuid;
		SetGetToFlag(kuStopAtEnd, (pxData->m_bStopAtEnd & 1) != 0);
		SetGetToFlag(kuWalkDontRun, (pxData->m_bWalkDontRun & 1) != 0);
		// This is the reference for Update's test of how far the threat has moved. It is the
		// entity's own position, which need not equal the position in the message.
		if (const Kelvo_ServerEntity_PhysicalObject* pxThreat = FindThreat(m_uTargetGuid))
			m_xInitialTargetPosition = pxThreat->GetPosition();
	}
	return true;
}

bool Quor_Project_Behaviour_Shared_GetAwayFromPosition::Activate()
{
	// A route planned before activation is kept; otherwise one is planned now.
	return (m_iRouteLength > 0 && m_pxRouteMemory) || SetRoute();
}

// The route ends at the first waypoint the search meets whose centre lies beyond the range from the
// threat; a character already there gets a route of its own waypoint.
bool Quor_Project_Behaviour_Shared_GetAwayFromPosition::SetRoute()
{
	if (!Routes::s_pxPreAllocatedRouteBuffer)
		return false;
	const Kelvo_Vector_3 xPosition = CharacterPosition();
	// The search starts from this waypoint, so it is brought up to date first.
	Routes::UpdateCurrentWaypoint(xPosition, m_usCurrentWaypoint);
	Kelvo_AI_Navigation_Handler* pxGraph = Routes::GetCurrentNavHandler();
	if (pxGraph->m_usNumWaypoints == 0)
		return false;
	// The reset also sets the state to UNSET and the length to 0, so the starting state has to be
	// set after it. A moving character keeps its earlier stuck-test reference.
	ResetRouteFollowingParameters(CharacterSpeedSquared() < kfStillSpeedSq);
	m_eState = BEGINNING_ROUTE;

	u16* pusBuffer = Routes::s_pxPreAllocatedRouteBuffer;
	int iLength = 0;
	// The goal functions are handed no threat by this call, so they rely on this shared state,
	// which is cleared as soon as the search returns.
	Routes::SetThreatPositionAndRequiredRange(m_xAwayFromPosition, m_fRange);
	pxGraph->FindRouteCustom(pusBuffer, iLength, Routes::s_iLargestRouteLength, m_usCurrentWaypoint,
							 Routes::kuPathfinderFlagLink1 | Routes::kuPathfinderFlagLink2, Routes::AwayFromThreatGoalCostEstimate,
							 Kelvo_AI_Navigation_System::DefaultTraversalCostFunction,
							 Routes::AwayFromThreatGoalAchievedFunction, Routes::LinkFlagsTestFunction);
	Routes::ResetThreatPositionAndRequiredRange();
	Routes::RemoveRedundantWaypointsFromRoute(pusBuffer, iLength);
	// With no way out the destination becomes the character's own place, and the caller deals with
	// the failure.
	if (iLength <= 0)
	{
		m_xFinalDestination = xPosition;
		return false;
	}
	if (!TakeRouteFromBuffer(iLength))
		return false;
	// Read after the route is taken, because RouteWaypoint looks in the route block and checks
	// against the new length.
	m_xFinalDestination = RouteWaypoint(iLength - 1)->m_xPosition;
	return true;
}

void Quor_Project_Behaviour_Shared_GetAwayFromPosition::PlanAwayFrom(const Kelvo_Vector_3& xThreat)
{
	m_fRouteRefreshalTimer = 0.0f;
	// The old route goes before planning, since SetRoute can fail before its own reset and would
	// then leave the old length standing.
	ReturnRouteBlock();
	m_iRouteLength = 0;
	m_xAwayFromPosition = xThreat;
	m_xInitialTargetPosition = xThreat;
	if (SetRoute())
		return;
	m_pxBrain->StandStill();
	SetInError(true);
}

// A character heading away from its point flees from where the threatening entity is now when it
// still exists (else from the threat it had), so that a route made against a threat that has moved
// on is not made again against the same old place.
void Quor_Project_Behaviour_Shared_GetAwayFromPosition::Update(float fTimeslice)
{
	if (!m_pxBrain->CanMove() || IsInError() || IsFinished() || m_iRouteLength <= 0 || !m_pxRouteMemory)
		return;
	// Time counts during a move as well, but planning again waits until the move is over.
	m_fRouteRefreshalTimer += fTimeslice;
	if (m_pxBrain->IsMoveInProgress())
		return;
	const Kelvo_Vector_3 xPosition = CharacterPosition();
	const Kelvo_ServerEntity_PhysicalObject* pxThreat = FindThreat(m_uTargetGuid);
	// The distance is squared: with a limit of 2.0, a threat that moved 1 along x and 1 along z
	// gives 2 and triggers a new route, while 1 and 0.5 gives 1.25 and does not. The character
	// must also stand inside a waypoint.
	if (pxThreat &&
		(pxThreat->GetPosition() - m_xInitialTargetPosition).MagnitudeSquared() >= Quor_Project_Tactical_System::s_fRouteRefreshDistance &&
		Routes::GetCurrentNavHandler()->IsPositionInWaypoint(xPosition))
	{
		PlanAwayFrom(pxThreat->GetPosition());
		return;
	}
	// A destination at the origin means none is set, as after a reset.
	if (m_fRouteRefreshalTimer > kfOffCourseTime && m_xCurrentDestination.MagnitudeSquared() >= 1e-6f)
	{
		Kelvo_Vector_3 xVelocity(0.0f, 0.0f, 0.0f);
		m_pxBrain->GetActorVelocity(xVelocity);
		if (Unit(xVelocity) * Unit(m_xCurrentDestination - xPosition) < kfOffCourseCosine)
			PlanAwayFrom(pxThreat ? pxThreat->GetPosition() : m_xAwayFromPosition);
	}
}

void Quor_Project_Behaviour_Shared_GetAwayFromPosition::PerFrameUpdate(float fTimeslice)
{
	// Blocking does not hold this walk up, unlike the base class's version.
	if (!m_pxBrain->CanMove() || IsInError() || IsFinished())
		return;
	MoveAlongRoute(fTimeslice);
	DrawPathLine();
}

void Quor_Project_Behaviour_Shared_GetAwayFromPosition::MoveAlongRoute(float fTimeslice)
{
	if (m_iRouteLength <= 0 || !m_pxRouteMemory)
	{
		Fail(true);
		return;
	}
	Routes::UpdateCurrentWaypoint(CharacterPosition(), m_usCurrentWaypoint);
	if (Routes::GetCurrentNavHandler()->m_usNumWaypoints == 0)
	{
		Fail(false);
		return;
	}
	CheckLastWaypoint();
	bool bForceWalk = false;
	// This compares states by their order in the enumeration, so reordering the states changes
	// which ones are accepted.
	if (m_eState < BEGINNING_ROUTE || m_eState > AT_DESTINATION)
	{
		Fail(false);
		return;
	}
	// True means the route has ended or failed, so there is nothing left to steer towards this
	// frame.
	if (StepState(bForceWalk))
		return;
	if (IsStuck(fTimeslice))
	{
		Fail(true);
		return;
	}
	// Turning and gait are applied together, so the character keeps moving while it turns.
	m_pxBrain->m_pxTacticalSystem->RotateToDirection(Horizontal(m_xCurrentDestination - CharacterPosition()), fTimeslice, 1.0f);
	SetGaitFlags(IsWalkDontRun());
}
