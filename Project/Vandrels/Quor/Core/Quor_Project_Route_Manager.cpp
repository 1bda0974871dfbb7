/*
 * Implements route memory, search callbacks, route pruning and the mob centre as static functions
 * over static state. A caller stores a destination or a threat, which also caches the graph
 * handler, then runs a search whose callbacks read those statics, then resets them. Both kinds of
 * search share the one handler pointer, so resetting either ends the use of the other. Pruning,
 * blocked marking and waypoint tracking fetch the graph themselves and need no such setup. The
 * pools must be created before a block can be handed out.
 */
#include "Project/Vandrels/Quor/Core/Quor_Project_Route_Manager.h"

#include <cmath>
#include <initializer_list>

#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_Mempool.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"

Kelvo_Mempool* Quor_Project_Route_Manager::s_pxShortRouteMempool = nullptr;
Kelvo_Mempool* Quor_Project_Route_Manager::s_pxMediumRouteMempool = nullptr;
Kelvo_Mempool* Quor_Project_Route_Manager::s_pxLongRouteMempool = nullptr;
Kelvo_Mempool* Quor_Project_Route_Manager::s_pxPreAllocatedRouteMempool = nullptr;
u16* Quor_Project_Route_Manager::s_pxPreAllocatedRouteBuffer = nullptr;
// -1 matches no waypoint index, so the goal test cannot succeed while no destination is set.
int Quor_Project_Route_Manager::s_iDestinationWaypointIndex = -1;
Kelvo_Vector_3 Quor_Project_Route_Manager::s_xDestinationWaypointPosition(0.0f, 0.0f, 0.0f);
Kelvo_Vector_3 Quor_Project_Route_Manager::s_xThreatPosition(0.0f, 0.0f, 0.0f);
f32 Quor_Project_Route_Manager::s_fRequiredRange = 0.0f;
f32 Quor_Project_Route_Manager::s_fMobRequiredRangeSq = 0.0f;
Kelvo_AI_Navigation_Handler* Quor_Project_Route_Manager::s_pxNavHandler = nullptr;
Kelvo_Vector_3 Quor_Project_Route_Manager::s_xMobCentre(0.0f, 0.0f, 0.0f);

namespace
{
typedef Quor_Project_Route_Manager Routes;

constexpr int kiShortBlockBytes = 32;
constexpr int kiMediumBlockBytes = 64;
constexpr int kiLongBlockBytes = 128;
constexpr u32 kuMobLeaderMetaGuid = 2013;
// 12 m squared, compared with squared distances to spare a square root.
constexpr f32 kfMobRangeSq = 144.0f;
constexpr f32 kfPruneRadiusModifier = 0.3f;
// In metres, the shortest advance along the line per step of the straight walk test; it also
// bounds the number of steps.
constexpr f32 kfLeastStep = 0.5f;

bool IsJump(const Kelvo_AI_NavVertex& rx) { return (rx.m_usFlags & Kelvo_AI_NavVertex::kusFlagJump) != 0; }

// One blocked link is enough here, whereas the waypoint's own blocked flag needs every link to be
// blocked.
bool HasBlockedLink(const Kelvo_AI_NavVertex& rx)
{
	for (u32 i = 0; i < rx.m_ucNumConnections; ++i)
		if (rx.m_pxConnections[i].m_usFlags & Kelvo_AI_NavConnection::kusFlagBlocked)
			return true;
	return false;
}

// Takes the pointer by reference so that it ends up null; with deletion of null doing nothing, a
// repeated shutdown has no effect.
void FreePool(Kelvo_Mempool*& rpxPool)
{
	delete rpxPool;
	rpxPool = nullptr;
}
} // namespace

// The pointers are overwritten without a test, so a second call needs a shutdown between. The
// search buffer is the sole block of its own pool, 64 waypoints of 2 bytes, and stays taken until
// shutdown.
void Quor_Project_Route_Manager::InitialiseRouteMempool()
{
	s_pxLongRouteMempool = new Kelvo_Mempool(kiLongBlockBytes, s_iNumLongMempools);
	s_pxMediumRouteMempool = new Kelvo_Mempool(kiMediumBlockBytes, s_iNumMediumMempools);
	s_pxShortRouteMempool = new Kelvo_Mempool(kiShortBlockBytes, s_iNumShortMempools);
	s_pxPreAllocatedRouteMempool = new Kelvo_Mempool(s_iLargestRouteLength * int(sizeof(u16)), 1);
	s_pxPreAllocatedRouteBuffer = static_cast<u16*>(s_pxPreAllocatedRouteMempool->Allocate());
}

void Quor_Project_Route_Manager::ShutdownRouteMempool()
{
	FreePool(s_pxLongRouteMempool);
	FreePool(s_pxMediumRouteMempool);
	FreePool(s_pxShortRouteMempool);
	// The buffer goes back while its pool still exists; the pool is deleted after that.
	if (s_pxPreAllocatedRouteMempool)
		s_pxPreAllocatedRouteMempool->Free(s_pxPreAllocatedRouteBuffer);
	s_pxPreAllocatedRouteBuffer = nullptr;
	FreePool(s_pxPreAllocatedRouteMempool);
}

// Waypoints take 2 bytes, so 16 fill the 32-byte block, 17 to 32 take 64 bytes and 33 to 64 take
// 128. The size is written before the pool is asked, so a failed allocation can still report a
// size: test the pointer, not the size.
void* Quor_Project_Route_Manager::AllocateMemory(int iNumWaypoints, int& riSizeAllocated)
{
	Kelvo_Mempool* pxPool = nullptr;
	if (iNumWaypoints < 17)
	{
		pxPool = s_pxShortRouteMempool;
		riSizeAllocated = kiShortBlockBytes;
	}
	else if (iNumWaypoints <= 32)
	{
		pxPool = s_pxMediumRouteMempool;
		riSizeAllocated = kiMediumBlockBytes;
	}
	else if (iNumWaypoints <= s_iLargestRouteLength)
	{
		pxPool = s_pxLongRouteMempool;
		riSizeAllocated = kiLongBlockBytes;
	}
	else
	{
		riSizeAllocated = 0;
		return nullptr;
	}
	return pxPool ? pxPool->Allocate() : nullptr;
}

void Quor_Project_Route_Manager::DeallocateMemory(void* pBlock)
{
	// The block's address tells which pool owns it, so callers need not keep the size. The search
	// buffer's pool is not in this list, so passing that buffer here does not release it.
	for (Kelvo_Mempool* pxPool : {s_pxShortRouteMempool, s_pxMediumRouteMempool, s_pxLongRouteMempool})
	{
		if (pxPool && pxPool->Contains(pBlock))
		{
			pxPool->Free(pBlock);
			return;
		}
	}
}

Kelvo_AI_Navigation_Handler* Quor_Project_Route_Manager::GetCurrentNavHandler()
{
	return &Kelvo_AI_Navigation_System::s_xHandler;
}

const Kelvo_AI_NavVertex& Quor_Project_Route_Manager::Waypoint(int iWaypoint)
{
	// Valid between a Set call and its Reset, as the handler is null otherwise; the index is not
	// checked against the graph.
	return s_pxNavHandler->m_pxWaypointStorage[iWaypoint];
}

Kelvo_Vector_3 Quor_Project_Route_Manager::SetRouteDestination(int iWaypoint)
{
	s_iDestinationWaypointIndex = iWaypoint;
	// Must come before the position is read, because Waypoint goes through this pointer.
	s_pxNavHandler = GetCurrentNavHandler();
	s_xDestinationWaypointPosition = Waypoint(iWaypoint).m_xPosition;
	return s_xDestinationWaypointPosition;
}

void Quor_Project_Route_Manager::ResetRouteDestination()
{
	s_iDestinationWaypointIndex = -1;
	s_xDestinationWaypointPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	s_pxNavHandler = nullptr;
}

void Quor_Project_Route_Manager::SetThreatPositionAndRequiredRange(const Kelvo_Vector_3& xThreat, f32 fRange)
{
	s_xThreatPosition = xThreat;
	s_fRequiredRange = fRange;
	s_pxNavHandler = GetCurrentNavHandler();
}

void Quor_Project_Route_Manager::ResetThreatPositionAndRequiredRange()
{
	s_xThreatPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	s_fRequiredRange = 0.0f;
	s_pxNavHandler = nullptr;
}

bool Quor_Project_Route_Manager::GoalAchievedFunction(int iWaypoint) { return iWaypoint == s_iDestinationWaypointIndex; }

// Straight-line distance to the destination, zero at the destination itself.
f32 Quor_Project_Route_Manager::GoalCostEstimateFunction(int iWaypoint)
{
	return (Waypoint(iWaypoint).m_xPosition - s_xDestinationWaypointPosition).Magnitude();
}

bool Quor_Project_Route_Manager::AwayFromThreatGoalAchievedFunction(int iWaypoint)
{
	return (Waypoint(iWaypoint).m_xPosition - s_xThreatPosition).Magnitude() > s_fRequiredRange;
}

// The metres still missing to the required range: with a range of 10 and a waypoint 4 m from the
// threat it gives 6. At exactly 10 m it gives 0, though the goal test, being strict, does not
// accept that waypoint yet.
f32 Quor_Project_Route_Manager::AwayFromThreatGoalCostEstimate(int iWaypoint)
{
	const f32 fDistance = (Waypoint(iWaypoint).m_xPosition - s_xThreatPosition).Magnitude();
	return s_fRequiredRange > fDistance ? s_fRequiredRange - fDistance : 0.0f;
}

// Needs both SetRouteDestination, for the centre and the handler, and SetMobRequiredRangeSq. The
// route resets leave the mob range as it was, so a new range has to be set when it changes.
bool Quor_Project_Route_Manager::MobRangedGoalAchievedFunction(int iWaypoint)
{
	return (Waypoint(iWaypoint).m_xPosition - s_xDestinationWaypointPosition).MagnitudeSquared() < s_fMobRequiredRangeSq;
}

bool Quor_Project_Route_Manager::LinkFlagsTestFunction(u16 usLinkFlags, u32 uPathfinderFlags)
{
	// A blocked link is refused whatever the pathfinder may do.
	if (usLinkFlags & Kelvo_AI_NavConnection::kusFlagBlocked)
		return true;
	// Link bits and pathfinder bits have different values, so they are paired one by one and not
	// masked together. A link with several kinds needs the permission for each: 0x0012 with only
	// the jump permission is refused for its 0x0002 bit. A link with none of these bits is open to
	// any pathfinder.
	if ((usLinkFlags & 0x0004) && !(uPathfinderFlags & kuPathfinderFlagLink2))
		return true;
	if ((usLinkFlags & 0x0002) && !(uPathfinderFlags & kuPathfinderFlagLink1))
		return true;
	if ((usLinkFlags & 0x0010) && !(uPathfinderFlags & kuPathfinderFlagJump))
		return true;
	return (usLinkFlags & 0x0200) && !(uPathfinderFlags & kuPathfinderFlagLadder);
}

void Quor_Project_Route_Manager::UpdateCurrentWaypoint(const Kelvo_Vector_3& xPosition, u16& rusCurrentWaypoint)
{
	const Kelvo_AI_Navigation_Handler& rxGraph = *GetCurrentNavHandler();
	int iBest = -1;
	f32 fBestSq = 1e30f;
	// An unset index of 0xFFFF fails this test and goes straight to the search of the graph.
	if (rusCurrentWaypoint < rxGraph.m_usNumWaypoints)
	{
		const Kelvo_AI_NavVertex& rxCurrent = rxGraph.m_pxWaypointStorage[rusCurrentWaypoint];
		const f32 fCurrentSq = (xPosition - rxCurrent.m_xPosition).MagnitudeSquared();
		if (fCurrentSq < rxCurrent.m_fRadius * rxCurrent.m_fRadius)
		{
			iBest = rusCurrentWaypoint;
			fBestSq = fCurrentSq;
		}
		for (u32 i = 0; i < rxCurrent.m_ucNumConnections; ++i)
		{
			const u16 usNext = rxCurrent.m_pxConnections[i].m_usIndex;
			const Kelvo_AI_NavVertex& rxNext = rxGraph.m_pxWaypointStorage[usNext];
			const f32 fNextSq = (xPosition - rxNext.m_xPosition).MagnitudeSquared();
			// Where spheres overlap the nearest centre wins: 1.5 m from the current centre gives
			// 2.25, so a neighbour whose centre is 1 m away, at 1.0, takes over if its radius
			// reaches that far.
			if (fNextSq < rxNext.m_fRadius * rxNext.m_fRadius && fNextSq < fBestSq)
			{
				iBest = usNext;
				fBestSq = fNextSq;
			}
		}
	}
	// The graph-wide search runs only when neither the current waypoint nor a neighbour contains
	// the position.
	rusCurrentWaypoint = iBest >= 0 ? u16(iBest)
									: rxGraph.FindWaypointNearestTo(xPosition, Kelvo_AI_Navigation_Handler::kucAnyZone, false);
}

bool Quor_Project_Route_Manager::AtTargetPosition(const Kelvo_Vector_3& xCurrent, const Kelvo_Vector_3& xTarget, f32 fRange)
{
	// Height is tested apart from the horizontal distance, so a target on another floor does not
	// count as reached. As the range is squared, 1.0 means 1 m and 0.3 about 0.55 m.
	const f32 dx = xCurrent.x - xTarget.x, dz = xCurrent.z - xTarget.z;
	return std::fabs(xCurrent.y - xTarget.y) < 1.5f && dx * dx + dz * dz < fRange;
}

void Quor_Project_Route_Manager::MarkWaypointAsBlocked(u16 usWaypointIndex)
{
	Kelvo_AI_Navigation_Handler& rxGraph = *GetCurrentNavHandler();
	if (usWaypointIndex >= rxGraph.m_usNumWaypoints)
		return;
	Kelvo_AI_NavVertex& rxWaypoint = rxGraph.m_pxWaypointStorage[usWaypointIndex];
	for (u32 i = 0; i < rxWaypoint.m_ucNumConnections; ++i)
	{
		// A single open link settles it and clears the flag. A waypoint without links never gets
		// here and is marked as blocked.
		if (!(rxWaypoint.m_pxConnections[i].m_usFlags & Kelvo_AI_NavConnection::kusFlagBlocked))
		{
			rxWaypoint.m_usFlags &= u16(~kusWaypointFlagBlocked);
			return;
		}
	}
	rxWaypoint.m_usFlags |= kusWaypointFlagBlocked;
}

// Walks from sphere to sphere along the line. With radii of 2 m, centres at 0, 3 and 6 m and a
// modifier of 0.3, the first sphere is left at 2 m, which lies 1 m from the second centre and so
// within 1.7; the second is left at 5 m, within the third, and the walk succeeds.
bool Quor_Project_Route_Manager::PathStaysInWaypointSpace(u16 usStartWaypoint, const Kelvo_AI_NavVertex* pxStartVertex,
														  u16 usEndWaypoint, const Kelvo_AI_NavVertex* pxEndVertex,
														  f32 fRadiusModifier)
{
	const Kelvo_AI_Navigation_Handler& rxGraph = *GetCurrentNavHandler();
	Kelvo_Vector_3 d = pxEndVertex->m_xPosition - pxStartVertex->m_xPosition;
	const f32 fLength = d.Normalise();
	Kelvo_Vector_3 p = pxStartVertex->m_xPosition;
	u16 usCurrent = usStartWaypoint, usPrevious = usStartWaypoint;
	const Kelvo_AI_NavVertex* pxCurrent = pxStartVertex;
	// Each step moves at least 0.5 m along the line, so a walk that reaches the end does so within
	// this many steps; a line of length 0 between two waypoints would otherwise step on the spot.
	const int iMaxSteps = int((fLength + pxEndVertex->m_fRadius) / kfLeastStep) + 2;
	for (int iStep = 0; iStep < iMaxSteps; ++iStep)
	{
		const Kelvo_Vector_3 v = p - pxCurrent->m_xPosition;
		const f32 r = pxCurrent->m_fRadius;
		if (v.Magnitude() > r - fRadiusModifier || HasBlockedLink(*pxCurrent))
			return false;
		const f32 dv = d * v;
		const f32 fDiscriminant = dv * dv - (v.MagnitudeSquared() - r * r);
		if (fDiscriminant < 0.0f)
			return false;
		// The far root of the line and sphere equation: the distance from p to where the line
		// leaves the current sphere at its full radius.
		f32 t = -dv + std::sqrt(fDiscriminant);
		if (t < kfLeastStep)
			t = kfLeastStep;
		const Kelvo_Vector_3 q = p + d * t;
		int iNext = -1;
		for (u32 i = 0; i < pxCurrent->m_ucNumConnections && iNext < 0; ++i)
		{
			const u16 usLinked = pxCurrent->m_pxConnections[i].m_usIndex;
			const Kelvo_AI_NavVertex& rxLinked = rxGraph.m_pxWaypointStorage[usLinked];
			// The waypoint just left is excluded so the walk cannot turn back. The first link that
			// fits is taken and no other is tried later, so the order of the links can decide the
			// result.
			if (usLinked != usPrevious && (q - rxLinked.m_xPosition).Magnitude() < rxLinked.m_fRadius - fRadiusModifier)
				iNext = usLinked;
		}
		if (iNext < 0)
			return false;
		p = q;
		usPrevious = usCurrent;
		usCurrent = u16(iNext);
		pxCurrent = &rxGraph.m_pxWaypointStorage[usCurrent];
		if (usCurrent == usEndWaypoint)
			return true;
	}
	return false;
}

// Works in place on the caller's array and shortens the length; entries past the new length keep
// stale values. Without jumps, if A sees C and D but not E, the route A B C D E becomes A D E.
void Quor_Project_Route_Manager::RemoveRedundantWaypointsFromRoute(u16* pusRoute, int& riRouteLength)
{
	if (!pusRoute || riRouteLength <= 1)
		return;
	const Kelvo_AI_Navigation_Handler& rxGraph = *GetCurrentNavHandler();
	const Kelvo_AI_NavVertex* pxWaypoints = rxGraph.m_pxWaypointStorage;
	int a = 0, k = 1;
	while (k < riRouteLength)
	{
		const u16 usAnchor = pusRoute[a];
		const Kelvo_AI_NavVertex& rxAnchor = pxWaypoints[usAnchor];
		if (IsJump(rxAnchor) && IsJump(pxWaypoints[pusRoute[k]]))
			a += 2;
		int j = a + 2;
		while (j < riRouteLength)
		{
			// Stopping at the second waypoint of a jump pair keeps the first one, since the entry
			// before j survives the removal.
			if (IsJump(pxWaypoints[pusRoute[j]]) && IsJump(pxWaypoints[pusRoute[j - 1]]))
				break;
			if (!PathStaysInWaypointSpace(usAnchor, &rxAnchor, pusRoute[j], &pxWaypoints[pusRoute[j]], kfPruneRadiusModifier))
				break;
			++j;
		}
		if (j > a + 2)
		{
			const int iRemoved = j - a - 2;
			// Starts at j - 1, the last waypoint the anchor reached, so that it lands directly
			// behind the anchor.
			for (int i = j - 1; i < riRouteLength; ++i)
				pusRoute[i - iRemoved] = pusRoute[i];
			riRouteLength -= iRemoved;
		}
		k = a + 3;
		a = a + 1;
	}
}

void Quor_Project_Route_Manager::UpdateMobCentre()
{
	// Cleared first, so that a missing leader leaves zero and not the centre of an earlier call.
	s_xMobCentre = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	const Vand_ServerEntity_Player* pxLeader = Vand_ServerEntity_Player::FindPlayerForMetaGUID(kuMobLeaderMetaGuid);
	if (!pxLeader)
		return;
	const Kelvo_Vector_3 xLeader = pxLeader->GetPosition();
	int iCount = 0;
	for (Kelvo_Hashed_List_It<Vand_ServerActor_NPC> xIt(Vand_ServerActor_NPC::s_xMob); !xIt.Done(); xIt.Next())
	{
		const Kelvo_Vector_3 xMember = xIt.GetCurrent()->GetPosition();
		if ((xMember - xLeader).MagnitudeSquared() <= kfMobRangeSq)
		{
			s_xMobCentre += xMember;
			++iCount;
		}
	}
	// For one member the sum is already the average, and for none the test avoids a division by
	// zero.
	if (iCount > 1)
		s_xMobCentre = s_xMobCentre / f32(iCount);
}
