/*
 * Walks a character over the waypoint graph to a destination and is the base for other route
 * walkers. SetRoute plans into the route manager's shared buffer and copies the result into a
 * block this object owns. Each frame MoveAlongRoute runs a state machine that picks the point to
 * head for, then steers towards it, while Update plans again when the target entity moves or the
 * character strays. Arrival sets the finished flag and failure the error flag; either one stops
 * both updates.
 */
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"

#include <cmath>
#include <cstring>

#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_RGBA.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_MovementQuery.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_MovementQuery_Results.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_Line.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Route_Manager.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"

namespace
{
typedef Quor_Project_Route_Manager Routes;
typedef Quor_Project_Tactical_System Tactics;

constexpr u32 kuNoGuid = 999;
constexpr u16 kusNoWaypoint = Kelvo_AI_Navigation_Handler::kusNoWaypoint;
// A squared speed, so a character slower than 0.1 counts as standing.
constexpr f32 kfStillSpeedSq = 0.01f;
constexpr f32 kfEdgeInset = 0.5f;			// how far inside a waypoint's rim the path crosses it
constexpr f32 kfSweepHalfExtent = 0.01f;	// the cube swept to a start waypoint
constexpr f32 kfSweepRaise = 0.1f;			// above the character's feet (up is -Y)
// Squared: the sweep must end within about 0.32 of the waypoint's centre.
constexpr f32 kfSweepArrivalSq = 0.1f;
constexpr f32 kfOffCourseTime = 1.0f;
// Cosine of 120 degrees, the angle between velocity and destination beyond which the character is
// off course.
constexpr f32 kfOffCourseCosine = -0.5f;
constexpr f32 kfStuckRangeChange = 1.0f;
constexpr f32 kfStuckMovementSq = 4.0f;
// About 18 degrees; Steer uses it both for facing the destination and, negated, for facing away
// from it.
constexpr f32 kfFacingCosine = 0.95f;
constexpr f32 kfPathLineRaise = 0.1f;
constexpr Kelvo_RGBA kxPathLineColour(0.0f, 0.0f, 0.0f, 1.0f); // 0xFF000000

const Kelvo_AI_Navigation_Handler& Graph() { return *Routes::GetCurrentNavHandler(); }

// An index past the end gives null, which callers treat as a missing waypoint: in a graph of 10,
// index 9 is the last entry and 10 gives null.
const Kelvo_AI_NavVertex* Waypoint(u16 usWaypoint)
{
	const Kelvo_AI_Navigation_Handler& rxGraph = Graph();
	return usWaypoint < rxGraph.m_usNumWaypoints ? &rxGraph.m_pxWaypointStorage[usWaypoint] : nullptr;
}

// The flags of the link from one waypoint to another; 0 when they are not linked.
u16 LinkFlags(const Kelvo_AI_NavVertex& rxFrom, u16 usTo)
{
	// Only the first waypoint's own links are searched, so a link that exists just in the other
	// direction gives 0.
	for (u32 i = 0; i < rxFrom.m_ucNumConnections; ++i)
		if (rxFrom.m_pxConnections[i].m_usIndex == usTo)
			return rxFrom.m_pxConnections[i].m_usFlags;
	return 0;
}

Kelvo_Vector_3 Horizontal(Kelvo_Vector_3 v)
{
	v.y = 0.0f;
	v.Normalise();
	return v;
}

Kelvo_Vector_3 Unit(Kelvo_Vector_3 v)
{
	v.Normalise();
	return v;
}
} // namespace

// StartIsReachable sweeps through this pointer, so a different sweep can be substituted without
// changing the planning.
Quor_Project_Behaviour_Shared_GetToPosition::SweepFn Quor_Project_Behaviour_Shared_GetToPosition::s_pfnSweep =
	&Quor_Project_Behaviour_Shared_GetToPosition::Sweep;

Kelvo_Vector_3 Quor_Project_Behaviour_Shared_GetToPosition::Sweep(const Kelvo_Physics_MovementQuery& rxQuery)
{
	// Constructing the results runs the query; the end position is where the swept shape came to
	// rest.
	const Kelvo_Physics_MovementQuery_Results xResults(rxQuery);
	return xResults.GetEndPosition().ToVector3();
}

namespace
{
// Runs fnUse with a creation message 32769 carrying rxData and destroys the message after; rFailed
// when the message pool is used up.
template <class R, class F> R WithCreationMessage(const Quor_Msg_Create_Movement_Behaviour& rxData, R rFailed, F fnUse)
{
	Kelvo_Message* pxMessage = Kelvo_Network::CreateMessage(Quor_Msg_Create_Movement_Behaviour::MSG_ID, sizeof(rxData), 0, nullptr);
	if (!pxMessage)
		return rFailed;
	*pxMessage->GetPayloadToFill<Quor_Msg_Create_Movement_Behaviour>() = rxData;
	// The result is kept before the message is destroyed. The message lives only for this call, so
	// fnUse must not hold on to it.
	const R rResult = fnUse(pxMessage);
	Kelvo_Network::DestroyMessage(pxMessage);
	return rResult;
}
} // namespace

Quor_Behaviour* Quor_Project_Behaviour_Shared_GetToPosition::CreateMovementBehaviour(
	Quor_Project_Brain* pxBrain, u32 uType, const Quor_Msg_Create_Movement_Behaviour& rxData)
{
	// The behaviour comes back unlinked: the caller has to link it to a parent or destroy it.
	return WithCreationMessage<Quor_Behaviour*>(rxData, nullptr,
												[&](const Kelvo_Message* pxMessage) { return pxBrain->CreateBehaviour(uType, pxMessage); });
}

bool Quor_Project_Behaviour_Shared_GetToPosition::CreateMovementChild(Quor_Project_Behaviour* pxParent, u32 uType,
																	   const Quor_Msg_Create_Movement_Behaviour& rxData)
{
	// Here the parent creates and links the child itself, so only success or failure is returned.
	return WithCreationMessage<bool>(rxData, false,
									 [&](const Kelvo_Message* pxMessage) { return pxParent->CreateChildWithType(uType, pxMessage); });
}

Quor_Project_Behaviour_Shared_GetToPosition::Quor_Project_Behaviour_Shared_GetToPosition(Quor_Project_Brain* pxBrain)
	: Quor_Project_Behaviour(TYPE, pxBrain)
{
}

// Lets a subclass pass its own type number while sharing the route following.
Quor_Project_Behaviour_Shared_GetToPosition::Quor_Project_Behaviour_Shared_GetToPosition(u32 uType, Quor_Project_Brain* pxBrain)
	: Quor_Project_Behaviour(uType, pxBrain)
{
}

// Needed besides Deactivate, because a walker whose route was planned may be destroyed without
// ever being activated.
Quor_Project_Behaviour_Shared_GetToPosition::~Quor_Project_Behaviour_Shared_GetToPosition() { ReturnRouteBlock(); }

bool Quor_Project_Behaviour_Shared_GetToPosition::HandleMessage(const Kelvo_Message* pxMessage)
{
	if (pxMessage->GetMsgID() != Quor_Msg_Create_Movement_Behaviour::MSG_ID)
		return false;
	if (const auto* pxData = pxMessage->GetPayload<Quor_Msg_Create_Movement_Behaviour>())
	{
		m_xFinalDestination = pxData->m_xPosition.Get();
		m_uTargetGuid = pxData->m_uTargetGuid;
		SetGetToFlag(kuStopAtEnd, (pxData->m_bStopAtEnd & 1) != 0);
		SetGetToFlag(kuWalkDontRun, (pxData->m_bWalkDontRun & 1) != 0);
		// This range decides arrival at waypoints along the way as well as at the end, except
		// where a sharp turn, a jump or a ladder uses its own.
		m_fTargetReachedThreshold = pxData->m_fRange;
		// Remembers where the target stood, so that Update can tell how far it has moved since.
		if (const Kelvo_ServerEntity_PhysicalObject* pxTarget =
				m_uTargetGuid != kuNoGuid ? Kelvo_ServerEntity_PhysicalObject::FindEntity(m_uTargetGuid) : nullptr)
			m_xInitialTargetPosition = pxTarget->GetPosition();
	}
	return true;
}

// The side is (0, -1, 0) unless the shared generator's next value is zero, so in practice always the
// same; with no offset until a subclass sets one, the path is not shifted at all.
bool Quor_Project_Behaviour_Shared_GetToPosition::Activate()
{
	// A route planned by the creator before activation is used as it is.
	if ((m_iRouteLength <= 0 || !m_pxRouteMemory) && !SetRoute())
		return false;
	m_xSidewaysVector = Kelvo_Random::s_xSharedGenerator.Next() != 0 ? Kelvo_Vector_3(0.0f, -1.0f, 0.0f)
																	 : Kelvo_Vector_3(0.0f, 1.0f, 0.0f);
	// Cleared at each activation, so a subclass that wants a shifted path must set its offset
	// afterwards.
	m_fPathOffset = 0.0f;
	return true;
}

void Quor_Project_Behaviour_Shared_GetToPosition::Deactivate()
{
	// The block and the length go together; with both cleared, the next Activate plans afresh.
	ReturnRouteBlock();
	m_iRouteLength = 0;
}

void Quor_Project_Behaviour_Shared_GetToPosition::ReturnRouteBlock()
{
	if (m_pxRouteMemory)
		Routes::DeallocateMemory(m_pxRouteMemory);
	// Clearing the pointer makes a second call harmless, which matters because Deactivate and the
	// destructor both come here.
	m_pxRouteMemory = nullptr;
}

Kelvo_Vector_3 Quor_Project_Behaviour_Shared_GetToPosition::CharacterPosition() const
{
	const Vand_ServerEntity_Actor* pxActor = m_pxBrain->m_pxMyServerActor;
	// Without an actor the position is the origin.
	return pxActor ? pxActor->GetPosition() : Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
}

f32 Quor_Project_Behaviour_Shared_GetToPosition::CharacterSpeedSquared() const
{
	Kelvo_Vector_3 xVelocity(0.0f, 0.0f, 0.0f);
	m_pxBrain->GetActorVelocity(xVelocity);
	return xVelocity.MagnitudeSquared();
}

// The brain keeps its own copy of the destination, so every change goes through here to hold the
// two equal.
void Quor_Project_Behaviour_Shared_GetToPosition::HeadFor(const Kelvo_Vector_3& xPoint)
{
	m_xCurrentDestination = xPoint;
	m_pxBrain->m_xCurrentDestination = xPoint;
}

// Forgets progress but leaves the route block allocated. With the length at 0, RouteWaypoint
// returns null for every entry until a new route is taken.
void Quor_Project_Behaviour_Shared_GetToPosition::ResetRouteFollowingParameters(bool bResetStuckTest)
{
	m_eState = UNSET;
	HeadFor(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
	m_iRoutePositionIndex = 0;
	m_iRouteLength = 0;
	m_fUnableToMoveTimer = 0.0f;
	if (bResetStuckTest)
	{
		m_xPosition4SecsAgo = CharacterPosition();
		// A huge range keeps the next look from finding the character stuck: a distance of 5
		// differs from 1e30 by far more than the 1.0 limit.
		m_fTargetRange4SecsAgo = 1e30f;
	}
}

// Starting over drops the route and renews the stuck-test reference; otherwise both stay as they
// are. The error flag stops the updates in either case.
void Quor_Project_Behaviour_Shared_GetToPosition::Fail(bool bStartOver)
{
	m_pxBrain->StandStill();
	if (bStartOver)
		ResetRouteFollowingParameters(true);
	SetInError(true);
}

const Kelvo_AI_NavVertex* Quor_Project_Behaviour_Shared_GetToPosition::RouteWaypoint(s32 iEntry) const
{
	// Entries past the end give null, so callers may ask for the entry after the current one
	// without checking first: in a route of 3, entry 2 is the last and entry 3 gives null.
	if (!m_pxRouteMemory || iEntry < 0 || iEntry >= m_iRouteLength)
		return nullptr;
	return Waypoint(m_pxRouteMemory[iEntry]);
}

bool Quor_Project_Behaviour_Shared_GetToPosition::SetRoute()
{
	if (!Routes::s_pxPreAllocatedRouteBuffer)
		return false;
	// The reset sets the state to UNSET, which StepState treats as a failure, so BEGINNING_ROUTE
	// must be set after it. The stuck-test reference is renewed only for a character at rest.
	ResetRouteFollowingParameters(CharacterSpeedSquared() < kfStillSpeedSq);
	m_eState = BEGINNING_ROUTE;
	const Kelvo_AI_Navigation_Handler& rxGraph = Graph();
	const Kelvo_Vector_3 xPosition = CharacterPosition();
	const u16 usDestination = rxGraph.FindWaypointNearestTo(m_xFinalDestination, Kelvo_AI_Navigation_Handler::kucAnyZone, false);
	Routes::UpdateCurrentWaypoint(xPosition, m_usCurrentWaypoint);
	// When the character's current waypoint already holds the destination no search is needed.
	// This comes before the destination is adjusted, so the point keeps the exact place and height
	// it was given.
	if (rxGraph.IsPositionInWaypoint(m_xFinalDestination, m_usCurrentWaypoint))
		return SetOneEntryRoute(usDestination);

	const Kelvo_AI_NavVertex* pxDestination = Waypoint(usDestination);
	if (!pxDestination)
		return false;
	m_usDestWaypoint = usDestination;
	// Done before the walk so that the destination lies inside the route's last waypoint, which
	// HeadForFinalOrLastCentre tests for.
	PullDestinationIntoWaypoint(*pxDestination);

	const u16 usNearest = rxGraph.FindWaypointNearestTo(xPosition, Kelvo_AI_Navigation_Handler::kucAnyZone, false);
	const u16 usStart = FindStartWaypoint(usNearest);
	if (usStart == kusNoWaypoint)
		return false;
	m_usStartWaypoint = usStart;

	// Jump and ladder links are open to player characters alone; for others the search is not
	// given those flags.
	u32 uPathfinderFlags = Routes::kuPathfinderFlagLink1 | Routes::kuPathfinderFlagLink2;
	const Vand_ServerEntity_Actor* pxActor = m_pxBrain->m_pxMyServerActor;
	if (pxActor && Vand_ClientEntity_Actor::IsPlayerCharacter(pxActor->m_eCharacterType))
		uPathfinderFlags |= Routes::kuPathfinderFlagJump | Routes::kuPathfinderFlagLadder;

	u16* pusBuffer = Routes::s_pxPreAllocatedRouteBuffer;
	int iLength = 0;
	// The goal functions use this shared destination, so it is set just before the search and
	// cleared straight after.
	Routes::SetRouteDestination(m_usDestWaypoint);
	Routes::GetCurrentNavHandler()->FindRouteCustom(pusBuffer, iLength, Routes::s_iLargestRouteLength, usStart, m_usDestWaypoint,
													uPathfinderFlags, Routes::GoalCostEstimateFunction,
													Kelvo_AI_Navigation_System::DefaultTraversalCostFunction,
													Routes::GoalAchievedFunction, Routes::LinkFlagsTestFunction);
	Routes::ResetRouteDestination();
	Routes::RemoveRedundantWaypointsFromRoute(pusBuffer, iLength);

	// A start taken from the nearest waypoint's links still walks out of the nearest one first. The
	// search never fills the whole buffer, so there is room for it.
	if (usStart != usNearest && iLength > 0 && iLength < Routes::s_iLargestRouteLength)
	{
		// The ranges overlap, hence memmove. With nearest waypoint 7 and start 3, a route of 3, 5,
		// 9 becomes 7, 3, 5, 9 and its length goes from 3 to 4.
		std::memmove(pusBuffer + 1, pusBuffer, size_t(iLength) * sizeof(u16));
		pusBuffer[0] = usNearest;
		++iLength;
		m_usStartWaypoint = usNearest;
	}
	return iLength > 0 && TakeRouteFromBuffer(iLength);
}

// The single entry is the waypoint nearest the destination. Where waypoints overlap it may differ
// from the one the character stands in.
bool Quor_Project_Behaviour_Shared_GetToPosition::SetOneEntryRoute(u16 usDestination)
{
	ReturnRouteBlock();
	m_iRoutePositionIndex = 0;
	m_usDestWaypoint = usDestination;
	m_usStartWaypoint = Graph().FindWaypointNearestTo(CharacterPosition(), Kelvo_AI_Navigation_Handler::kucAnyZone, false);
	int iSize = 0;
	m_pxRouteMemory = static_cast<u16*>(Routes::AllocateMemory(1, iSize));
	if (!m_pxRouteMemory)
		return false;
	// The block is written only once the allocation is known to have worked; on failure the length
	// stays 0 from SetRoute's reset.
	m_pxRouteMemory[0] = usDestination;
	m_iRouteLength = 1;
	return true;
}

// A destination outside every waypoint is brought onto the line from the destination waypoint's
// centre towards it, just inside that waypoint's rim; every destination takes the waypoint's height.
void Quor_Project_Behaviour_Shared_GetToPosition::PullDestinationIntoWaypoint(const Kelvo_AI_NavVertex& rxDestination)
{
	if (!Graph().IsPositionInWaypoint(m_xFinalDestination))
	{
		const Kelvo_Vector_3 xOut = Unit(m_xFinalDestination - rxDestination.m_xPosition);
		// With the centre at the origin, a radius of 3 and a destination at x = 10, the direction
		// is (1, 0, 0) and the new destination is at x = 3 - 0.5 = 2.5.
		m_xFinalDestination = rxDestination.m_xPosition + xOut * (rxDestination.m_fRadius - kfEdgeInset);
	}
	m_xFinalDestination.y = rxDestination.m_xPosition.y;
}

u16 Quor_Project_Behaviour_Shared_GetToPosition::FindStartWaypoint(u16 usNearest) const
{
	const Kelvo_AI_NavVertex* pxNearest = Waypoint(usNearest);
	if (!pxNearest)
		return kusNoWaypoint;
	u16 usStart = usNearest;
	// The nearest waypoint is taken without a sweep as long as it is not blocked. Its links are
	// tried only when it is, in their stored order, and each must be both open and reachable.
	bool bReachable = true;
	u32 uLink = 0;
	while ((Waypoint(usStart)->m_usFlags & Routes::kusWaypointFlagBlocked) || !bReachable)
	{
		// Every link has been tried: if 4 is blocked and links to 2 and 8, an unreachable 2 leads
		// on to 8, and a failing 8 ends here.
		if (uLink >= pxNearest->m_ucNumConnections)
			return kusNoWaypoint;
		usStart = pxNearest->m_pxConnections[uLink++].m_usIndex;
		bReachable = StartIsReachable(usStart);
	}
	return usStart;
}

// A small cube swept from just above the character's feet to the waypoint's centre against the
// static world (not actors or things that move) must arrive there.
bool Quor_Project_Behaviour_Shared_GetToPosition::StartIsReachable(u16 usCandidate) const
{
	const Kelvo_AI_NavVertex* pxCandidate = Waypoint(usCandidate);
	if (!pxCandidate)
		return false;
	// Up is -Y, so the start is raised by a negative amount to keep the cube clear of the floor.
	const Kelvo_Vector_3 xStart = CharacterPosition() + Kelvo_Vector_3(0.0f, -kfSweepRaise, 0.0f);
	const Vand_ServerEntity_Actor* pxActor = m_pxBrain->m_pxMyServerActor;
	// The sweep passes over the same polygons the character's own body ignores, so it is not
	// stopped by something the character could walk through.
	const u16 usIgnore = pxActor && pxActor->m_pxDynamicObject ? pxActor->m_pxDynamicObject->GetFlagsOfPolysToIgnore() : 0;
	Kelvo_AMatrix3x3 xAxes;
	xAxes.Identity();
	const Kelvo_OBB xCube(Kelvo_AVector3(kfSweepHalfExtent, kfSweepHalfExtent, kfSweepHalfExtent),
						  Kelvo_AVector3(0.0f, 0.0f, 0.0f), xAxes);
	// The second argument is the movement, not the end point, which is why the start is
	// subtracted.
	const Kelvo_Physics_MovementQuery xQuery(Kelvo_AVector3(xStart), Kelvo_AVector3(pxCandidate->m_xPosition - xStart), xCube,
											 Kelvo_Physics_MovementQuery::KELVO_PMQCP_OBB, usIgnore, true, true, true, false,
											 true, false, 0xFFFFFFFFu, 0xFFFFFFFFu);
	return (s_pfnSweep(xQuery) - pxCandidate->m_xPosition).MagnitudeSquared() < kfSweepArrivalSq;
}

bool Quor_Project_Behaviour_Shared_GetToPosition::TakeRouteFromBuffer(int iLength)
{
	// The previous block is given back first, so planning again does not leak it.
	ReturnRouteBlock();
	int iSize = 0;
	m_pxRouteMemory = static_cast<u16*>(Routes::AllocateMemory(iLength, iSize));
	if (!m_pxRouteMemory)
		return false;
	// AllocateMemory fills in iSize, which is used as a byte count. The copy must be made before
	// another search overwrites the shared buffer.
	std::memcpy(m_pxRouteMemory, Routes::s_pxPreAllocatedRouteBuffer, size_t(iSize));
	m_iRouteLength = iLength;
	return true;
}

bool Quor_Project_Behaviour_Shared_GetToPosition::RefreshRoute(const Kelvo_Vector_3& xNewDest)
{
	// Restarting the timer gives the new route a full second before the off-course test applies
	// again.
	m_fRouteRefreshalTimer = 0.0f;
	ReturnRouteBlock();
	// SetRoute can return before its own reset, so the length is cleared here to match the block
	// just given back.
	m_iRouteLength = 0;
	m_xFinalDestination = xNewDest;
	// The new destination is also the reference for the next test of the target's movement.
	m_xInitialTargetPosition = xNewDest;
	if (SetRoute())
		return true;
	m_pxBrain->StandStill();
	SetInError(true);
	return false;
}

void Quor_Project_Behaviour_Shared_GetToPosition::Update(float fTimeslice)
{
	if (!m_pxBrain->CanMove() || IsInError() || IsFinished() || m_iRouteLength <= 0 || !m_pxRouteMemory)
		return;
	m_fRouteRefreshalTimer += fTimeslice;
	// A move drives the character itself, so its velocity and place say nothing about the route
	// until it ends.
	if (m_pxBrain->IsMoveInProgress())
		return;
	const Kelvo_Vector_3 xPosition = CharacterPosition();
	const Kelvo_ServerEntity_PhysicalObject* pxTarget =
		m_uTargetGuid != kuNoGuid ? Kelvo_ServerEntity_PhysicalObject::FindEntity(m_uTargetGuid) : nullptr;
	// Both sides are squared distances. The character must also stand inside some waypoint, so a
	// new route is not begun from off the graph.
	if (pxTarget && (pxTarget->GetPosition() - m_xInitialTargetPosition).MagnitudeSquared() >= Tactics::s_fRouteRefreshDistance &&
		Graph().IsPositionInWaypoint(xPosition))
	{
		RefreshRoute(pxTarget->GetPosition());
		return;
	}
	// A destination at the origin stands for none, as left by a reset.
	if (m_fRouteRefreshalTimer > kfOffCourseTime && m_xCurrentDestination.MagnitudeSquared() >= 1e-6f)
	{
		Kelvo_Vector_3 xVelocity(0.0f, 0.0f, 0.0f);
		m_pxBrain->GetActorVelocity(xVelocity);
		// The product of the two unit vectors is the cosine of the angle between them: heading
		// straight away gives -1 and plans again, while moving at right angles gives 0 and does
		// not.
		if (Unit(xVelocity) * Unit(m_xCurrentDestination - xPosition) < kfOffCourseCosine)
			RefreshRoute(m_xFinalDestination);
	}
}

void Quor_Project_Behaviour_Shared_GetToPosition::PerFrameUpdate(float fTimeslice)
{
	const Vand_ServerEntity_Actor* pxActor = m_pxBrain->m_pxMyServerActor;
	// While the character blocks, the route is left untouched and picked up again afterwards.
	if (!m_pxBrain->CanMove() || (pxActor && pxActor->IsBlocking()) || IsInError() || IsFinished())
		return;
	MoveAlongRoute(fTimeslice);
	DrawPathLine();
}

void Quor_Project_Behaviour_Shared_GetToPosition::DrawPathLine() const
{
	if (!Quor_Project_Brain::s_bRenderAIPathLines)
		return;
	const Kelvo_Vector_3 xRaise(0.0f, -kfPathLineRaise, 0.0f);
	Vand_DebugInfo_Line::Create(CharacterPosition() + xRaise, m_xCurrentDestination + xRaise, kxPathLineColour, 0.0f, 0);
}

// The order matters: the current waypoint is updated, then arrival in the last waypoint and links
// ahead may change the state, then the state takes its step, and steering follows towards whatever
// point that step chose.
void Quor_Project_Behaviour_Shared_GetToPosition::MoveAlongRoute(float fTimeslice)
{
	if (m_iRouteLength <= 0 || !m_pxRouteMemory)
	{
		Fail(true);
		return;
	}
	Routes::UpdateCurrentWaypoint(CharacterPosition(), m_usCurrentWaypoint);
	if (Graph().m_usNumWaypoints == 0)
	{
		Fail(false);
		return;
	}
	CheckLastWaypoint();
	// A jump already being approached or made must not be sent back to its first waypoint, so the
	// check is skipped in those states. Ladders are handled alike below.
	if (m_eState != START_JUMP && m_eState != JUMPING && m_eState != HEADING_TO_JUMP_NODE)
		CheckLinkAhead(kusWaypointFlagJump, kusLinkFlagJump, HEADING_TO_JUMP_NODE);
	if (m_eState != HEADING_TO_LADDER_NODE && m_eState != GETON_LADDER && m_eState != CLIMBING_LADDER)
		CheckLinkAhead(kusWaypointFlagLadder, kusLinkFlagLadder, HEADING_TO_LADDER_NODE);
	bool bForceWalk = false;
	if (StepState(bForceWalk))
		return;
	// A running move or a jump or ladder start controls the character, so steering is left out.
	// The stuck test is part of Steer and is paused with it.
	if (m_pxBrain->IsMoveInProgress() || m_eState == START_JUMP || m_eState == JUMPING || m_eState == GETON_LADDER ||
		m_eState == CLIMBING_LADDER)
		return;
	Steer(fTimeslice, bForceWalk);
}

void Quor_Project_Behaviour_Shared_GetToPosition::CheckLastWaypoint()
{
	if (m_eState == MOVING_TO_DESTINATION || m_eState == IN_FINAL_WAYPOINT || m_eState == AT_DESTINATION)
		return;
	const u16 usLast = m_pxRouteMemory[m_iRouteLength - 1];
	// The character may enter the last waypoint before passing all the others; the remaining
	// entries are then skipped.
	if (Graph().IsPositionInWaypoint(CharacterPosition(), usLast))
		HeadForFinalOrLastCentre();
}

void Quor_Project_Behaviour_Shared_GetToPosition::HeadForFinalOrLastCentre()
{
	const u16 usLast = m_pxRouteMemory[m_iRouteLength - 1];
	// A destination outside the last waypoint is approached by way of that waypoint's centre
	// first; StepState then turns to the destination itself.
	if (Graph().IsPositionInWaypoint(m_xFinalDestination, usLast))
	{
		HeadFor(m_xFinalDestination);
		m_eState = MOVING_TO_DESTINATION;
	}
	else if (const Kelvo_AI_NavVertex* pxLast = Waypoint(usLast))
	{
		HeadFor(pxLast->m_xPosition);
		m_eState = IN_FINAL_WAYPOINT;
	}
}

// A jump (or ladder) pair ahead, linked by a jump (or ladder) link, is walked to from the pair's first
// waypoint's centre.
void Quor_Project_Behaviour_Shared_GetToPosition::CheckLinkAhead(u16 usWaypointFlag, u16 usLinkFlag, State eHeading)
{
	// A pair needs two entries, the current one and the one after it.
	if (m_iRouteLength - m_iRoutePositionIndex < 2)
		return;
	const Kelvo_AI_NavVertex* pxCurrent = RouteWaypoint(m_iRoutePositionIndex);
	const Kelvo_AI_NavVertex* pxNext = RouteWaypoint(m_iRoutePositionIndex + 1);
	// Both waypoints and the link between them must carry the flag, so two jump waypoints joined
	// by a plain link are simply walked.
	if (!pxCurrent || !pxNext || !(pxCurrent->m_usFlags & usWaypointFlag) || !(pxNext->m_usFlags & usWaypointFlag) ||
		!(LinkFlags(*pxCurrent, m_pxRouteMemory[m_iRoutePositionIndex + 1]) & usLinkFlag))
		return;
	HeadFor(pxCurrent->m_xPosition);
	m_eState = eHeading;
}

// Returns true when nothing more should happen this frame, because the route has ended or failed;
// false lets the caller go on to steer.
bool Quor_Project_Behaviour_Shared_GetToPosition::StepState(bool& rbForceWalk)
{
	const Kelvo_Vector_3 xPosition = CharacterPosition();
	switch (m_eState)
	{
	case BEGINNING_ROUTE:
		return StepBeginningRoute();
	case EN_ROUTE:
		return StepEnRoute();
	case MOVING_TO_DESTINATION:
		if (!Routes::AtTargetPosition(xPosition, m_xCurrentDestination, m_fTargetReachedThreshold))
			return false;
		m_eState = AT_DESTINATION;
		// Without the stop flag the gait is left as it was.
		if (IsStopAtEnd())
			m_pxBrain->StandStill();
		// The reset overwrites AT_DESTINATION with UNSET; the finished flag set next is what keeps
		// later updates from stepping again.
		ResetRouteFollowingParameters(true);
		SetFinished(true);
		return true;
	case IN_FINAL_WAYPOINT:
		if (Routes::AtTargetPosition(xPosition, m_xCurrentDestination, m_fTargetReachedThreshold))
		{
			HeadFor(m_xFinalDestination);
			m_eState = MOVING_TO_DESTINATION;
		}
		return false;
	case AT_DESTINATION:
		return true;
	case START_JUMP:
		return StepStartJump();
	case JUMPING:
	case CLIMBING_LADDER:
		// Waits for the requested move to begin, standing still until then. Once it runs the state
		// is already EN_ROUTE, but MoveAlongRoute does not steer until the move is over.
		if (m_pxBrain->IsMoveInProgress())
			m_eState = EN_ROUTE;
		else
			m_pxBrain->StandStill();
		return false;
	case HEADING_TO_JUMP_NODE:
		if (Routes::AtTargetPosition(xPosition, m_xCurrentDestination, Tactics::s_fJumpPositionThreshold))
		{
			m_eState = START_JUMP;
			m_pxBrain->StandStill();
			m_pxBrain->m_pxTacticalSystem->SetUseCharAvoid(false);
		}
		return false;
	case HEADING_TO_LADDER_NODE:
		// The approach to a ladder is walked even when the route is otherwise run.
		rbForceWalk = true;
		if (Routes::AtTargetPosition(xPosition, m_xCurrentDestination, Tactics::s_fLadderPositionThreshold))
		{
			m_eState = GETON_LADDER;
			m_pxBrain->StandStill();
			m_pxBrain->m_pxTacticalSystem->SetUseCharAvoid(false);
		}
		return false;
	case GETON_LADDER:
		return StepGetOnLadder();
	default:
		Fail(false);
		return true;
	}
}

// Inside the current waypoint the character heads for the next waypoint's centre when that lies
// inside the current one too, else for the point where the line between the centres leaves the
// current waypoint (just inside its rim); outside it, for its centre.
bool Quor_Project_Behaviour_Shared_GetToPosition::StepBeginningRoute()
{
	const Kelvo_AI_NavVertex* pxCurrent = RouteWaypoint(m_iRoutePositionIndex);
	if (!pxCurrent)
	{
		Fail(false);
		return true;
	}
	Kelvo_Vector_3 xPoint = pxCurrent->m_xPosition;
	const Kelvo_AI_NavVertex* pxNext = RouteWaypoint(m_iRoutePositionIndex + 1);
	// In a route of one entry there is no next waypoint, so the character heads for the centre.
	if (pxNext && Graph().IsPositionInWaypoint(CharacterPosition(), m_pxRouteMemory[m_iRoutePositionIndex]))
	{
		if (Graph().IsPositionInWaypoint(pxNext->m_xPosition, m_pxRouteMemory[m_iRoutePositionIndex]))
		{
			// The next centre can be reached without leaving this waypoint, so the exit point is
			// skipped and the index moves on.
			++m_iRoutePositionIndex;
			xPoint = pxNext->m_xPosition;
		}
		else
		{
			// From a centre at the origin with radius 2 towards a next centre at x = 5, the exit
			// point is x = 2 - 0.5 = 1.5. Its height is then set back to the current centre's.
			xPoint += Unit(pxNext->m_xPosition - pxCurrent->m_xPosition) * (pxCurrent->m_fRadius - kfEdgeInset);
			xPoint.y = pxCurrent->m_xPosition.y;
			if (ShiftsAndTurnsSharply() && ShiftAllowed(*pxCurrent, *pxNext))
				xPoint += SideShift(*pxNext);
		}
	}
	HeadFor(xPoint);
	m_eState = EN_ROUTE;
	return false;
}

bool Quor_Project_Behaviour_Shared_GetToPosition::StepEnRoute()
{
	// The range was chosen by the turn found when this point was picked, so the flag is read
	// before it is cleared below.
	const f32 fRange = IsMakingSharpTurn() ? kfSharpTurnRange : m_fTargetReachedThreshold;
	const Kelvo_Vector_3 xPosition = CharacterPosition();
	if (!Routes::AtTargetPosition(xPosition, m_xCurrentDestination, fRange))
		return false;
	SetGetToFlag(kuMakingSharpTurn, false);
	// The last entry has been reached, so what remains is the destination itself.
	if (m_iRoutePositionIndex >= m_iRouteLength - 1)
	{
		HeadForFinalOrLastCentre();
		return false;
	}
	const Kelvo_AI_NavVertex* pxFrom = RouteWaypoint(m_iRoutePositionIndex);
	// The index moves on in the same expression, so pxNext is the waypoint now being headed for
	// and index + 1 below is the one after it.
	const Kelvo_AI_NavVertex* pxNext = RouteWaypoint(++m_iRoutePositionIndex);
	if (!pxFrom || !pxNext)
	{
		Fail(false);
		return true;
	}
	Kelvo_Vector_3 xPoint = pxNext->m_xPosition;
	if (ShiftsAndTurnsSharply() && ShiftAllowed(*pxFrom, *pxNext))
		xPoint += SideShift(*pxNext);
	HeadFor(xPoint);
	const Kelvo_AI_NavVertex* pxFollowing = RouteWaypoint(m_iRoutePositionIndex + 1);
	if (ShiftsAndTurnsSharply() && pxFollowing)
	{
		// The cosine between the leg to the new point and the leg after it: straight on gives 1, a
		// right angle 0 and doubling back -1. The flag changes the arrival range at the new point.
		const f32 fTurn = Unit(xPoint - xPosition) * Unit(pxFollowing->m_xPosition - xPoint);
		SetGetToFlag(kuMakingSharpTurn, fTurn < kfSharpTurnCosine);
	}
	return false;
}

bool Quor_Project_Behaviour_Shared_GetToPosition::StepStartJump()
{
	// The landing is checked before the index moves, so a failure leaves the route position as it
	// was.
	const Kelvo_AI_NavVertex* pxLanding = RouteWaypoint(m_iRoutePositionIndex + 1);
	if (!pxLanding)
	{
		Fail(false);
		return true;
	}
	++m_iRoutePositionIndex;
	m_pxBrain->StandStill();
	SendJumpStart(pxLanding->m_xPosition);
	// JUMPING lasts until the brain reports the move in progress, so the start message goes out
	// first.
	m_eState = JUMPING;
	HeadFor(pxLanding->m_xPosition);
	return false;
}

// The ladder is the last one the attractors round the character's body report.
bool Quor_Project_Behaviour_Shared_GetToPosition::StepGetOnLadder()
{
	const Vand_ServerEntity_Actor* pxActor = m_pxBrain->m_pxMyServerActor;
	// Cleared before collecting, so a ladder left from an earlier try cannot be used.
	m_uLadderAttractorID = kuNoLadder;
	if (pxActor && pxActor->m_pxDynamicObject && Kelvo_Attractor_System::s_pxInstance)
		Kelvo_Attractor_System::s_pxInstance->CollectAttractors(pxActor->m_pxDynamicObject->GetBoundingBox(),
																 _LadderAttractor_Callback, this);
	const Kelvo_AI_NavVertex* pxNext = RouteWaypoint(m_iRoutePositionIndex + 1);
	if (m_uLadderAttractorID == kuNoLadder || !pxNext)
	{
		Fail(false);
		return true;
	}
	++m_iRoutePositionIndex;
	m_pxBrain->StandStill();
	SendLadderStart(m_uLadderAttractorID);
	m_uLadderAttractorID = kuNoLadder;
	m_eState = CLIMBING_LADDER;
	HeadFor(pxNext->m_xPosition);
	return false;
}

void Quor_Project_Behaviour_Shared_GetToPosition::_LadderAttractor_Callback(void* pData, const Kelvo_Attractor_Compiled* pxAttractor)
{
	// pData is the behaviour that StepGetOnLadder passed in. Other attractor types are ignored,
	// and each ladder reported replaces the one before.
	if (pxAttractor->m_xType == Kelvo_Attractor_Data::kuTypeLadder)
		static_cast<Quor_Project_Behaviour_Shared_GetToPosition*>(pData)->m_uLadderAttractorID = pxAttractor->m_uID;
}

bool Quor_Project_Behaviour_Shared_GetToPosition::ShiftAllowed(const Kelvo_AI_NavVertex& rxFrom, const Kelvo_AI_NavVertex& rxTo) const
{
	// A flag on either end is enough to forbid the shift.
	return !((rxFrom.m_usFlags | rxTo.m_usFlags) & kusWaypointFlagNoSideShift);
}

Kelvo_Vector_3 Quor_Project_Behaviour_Shared_GetToPosition::SideShift(const Kelvo_AI_NavVertex& rxNext) const
{
	const Kelvo_Vector_3 d = Unit(rxNext.m_xPosition - CharacterPosition());
	// The cross product with a vertical vector gives a sideways direction on level ground. Heading
	// along x with an offset of 0.5 and a radius of 2 shifts the point by 1 along z; an offset of
	// 0 shifts nothing.
	return (d ^ m_xSidewaysVector) * (m_fPathOffset * rxNext.m_fRadius);
}

void Quor_Project_Behaviour_Shared_GetToPosition::SendJumpStart(const Kelvo_Vector_3& xLanding) const
{
	Vand_Msg_Move_Start xStart;
	SendMoveStart(xStart, sizeof(xStart), Vand_Msg_Move_Start::kuNPCJumpID, xLanding);
}

void Quor_Project_Behaviour_Shared_GetToPosition::SendLadderStart(u32 uAttractorID) const
{
	Vand_Msg_Move_Attractor_Start xStart;
	xStart.m_uAttractorHandlerHash = 0u;
	xStart.m_uAttractorID = uAttractorID;
	// The ladder is identified by its attractor ID, so the position argument is zero.
	SendMoveStart(xStart, sizeof(xStart), Vand_Msg_Move_Start::kuNPCLadderEnterID, Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
}

// Every 2.5 s the distance to the current destination and the place are compared with those of the
// last look: a character that has neither closed in by a metre nor moved 2 m is stuck.
bool Quor_Project_Behaviour_Shared_GetToPosition::IsStuck(float fTimeslice)
{
	m_fUnableToMoveTimer += fTimeslice;
	if (m_fUnableToMoveTimer <= Tactics::s_fUnableToMoveDuration)
		return false;
	m_fUnableToMoveTimer = 0.0f;
	const Kelvo_Vector_3 xPosition = CharacterPosition();
	const f32 fRange = (m_xCurrentDestination - xPosition).Magnitude();
	// Both conditions must hold. A range going from 10 to 9.5 with 1 m of movement gives 0.5 < 1
	// and 1 < 4, so the character is stuck; a range of 8.5 would clear it. Moving away by a metre
	// counts as change too.
	if (std::fabs(fRange - m_fTargetRange4SecsAgo) < kfStuckRangeChange &&
		(xPosition - m_xPosition4SecsAgo).MagnitudeSquared() < kfStuckMovementSq)
		return true;
	m_xPosition4SecsAgo = xPosition;
	m_fTargetRange4SecsAgo = fRange;
	return false;
}

void Quor_Project_Behaviour_Shared_GetToPosition::Steer(float fTimeslice, bool bForceWalk)
{
	// Tested before any turning, so a stuck character is stopped and the route given up in the
	// same frame.
	if (IsStuck(fTimeslice))
	{
		Fail(true);
		return;
	}
	const Kelvo_Vector_3 d = Horizontal(m_xCurrentDestination - CharacterPosition());
	const Kelvo_Matrix_3x3& rxOrientation = m_pxBrain->GetActorOrientation();
	// The third column of the orientation is taken as the facing direction, with its height
	// dropped so that slopes do not affect the angle.
	const Kelvo_Vector_3 f = Horizontal(Kelvo_Vector_3(rxOrientation.e13, 0.0f, rxOrientation.e33));
	const f32 fFacing = f * d;
	// At rest, a facing of 0.9 (about 26 degrees off) turns on the spot first, while the same
	// angle on the move is corrected as the character goes. Facing almost directly away turns on
	// the spot at any speed.
	const bool bTurnOnTheSpot = (fFacing < kfFacingCosine && CharacterSpeedSquared() < kfStillSpeedSq) || fFacing < -kfFacingCosine;
	m_pxBrain->m_pxTacticalSystem->RotateToDirection(d, fTimeslice, 1.0f);
	if (bTurnOnTheSpot)
		m_pxBrain->StandStill();
	else
		SetGaitFlags(IsWalkDontRun() || bForceWalk);
}

// Running leaves the walk bit as it is.
void Quor_Project_Behaviour_Shared_GetToPosition::SetGaitFlags(bool bWalk) const
{
	if (bWalk)
	{
		// The run bit may remain from an earlier frame, so walking has to clear it.
		m_pxBrain->ClearCodeAnimFlag(kuCodeAnimRun);
		m_pxBrain->AddCodeAnimFlag(kuCodeAnimWalk);
	}
	else
		m_pxBrain->AddCodeAnimFlag(kuCodeAnimRun);
}
