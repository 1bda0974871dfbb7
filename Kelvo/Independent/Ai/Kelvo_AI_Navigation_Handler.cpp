/*
 * Keeps a waypoint graph, finds the waypoint nearest to a position, and runs an A* route search
 * over the graph through callbacks. SetGraph comes first, because it allocates the weights and the
 * search arrays. A route request passes from FindRouteCustom to AStarSearch, which alternates
 * GetOpenListNode and ExpandNode until the goal test accepts a waypoint, and WriteRoute then turns
 * the parent links into a list. The search arrays belong to the handler, so a callback must not
 * start another search on the same handler.
 */
#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_Handler.h"

#include <cstring>

#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Kelvo/Independent/Core/Kelvo_AABB_Tree.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"

namespace
{
constexpr f32 kfNoBound = 1e30f;
} // namespace

// Nulling each pointer after its delete lets SetGraph and the destructor both call this without
// freeing anything twice.
void Kelvo_AI_Navigation_Handler::Reset()
{
	delete m_pxWaypointTree;
	delete[] m_pxNavConnectionStorage;
	delete[] m_pxWaypointStorage;
	delete[] m_pxPerVertexCoverpointData;
	delete[] m_pusCoverpointIndexStorage;
	delete[] m_pxCoverpointStorage;
	delete[] m_pucWaypointWeights;
	FreeSearchStorage();
	m_pxWaypointTree = nullptr;
	m_pxNavConnectionStorage = nullptr;
	m_pxWaypointStorage = nullptr;
	m_pxPerVertexCoverpointData = nullptr;
	m_pusCoverpointIndexStorage = nullptr;
	m_pxCoverpointStorage = nullptr;
	m_pucWaypointWeights = nullptr;
	m_usNumWaypoints = 0;
	m_uNumConnections = 0;
	m_uNumCoverpointIndices = 0;
	m_iNumCoverpoints = 0;
	m_bWaypointsValid = false;
	m_bRouteTargetValid = false;
	m_usRouteTarget = 0;
	m_fPathfindRange = 0.0f;
	m_xPathfindPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	m_bConnectionChangedThisFrame = false;
	m_bConnectionChangedLastFrame = false;
}

void Kelvo_AI_Navigation_Handler::FreeSearchStorage()
{
	delete[] m_pxAStarList;
	delete[] m_pxAStarOpenClosedVector;
	delete[] m_pxAStarOpenList;
	m_pxAStarList = nullptr;
	m_pxAStarOpenClosedVector = nullptr;
	m_pxAStarOpenList = nullptr;
	m_iNumElemsInOpenList = 0;
	m_iOpenListCapacity = 0;
}

void Kelvo_AI_Navigation_Handler::SetGraph(Kelvo_AI_NavVertex* pxWaypoints, u16 usNumWaypoints,
										   Kelvo_AI_NavConnection* pxConnections, u32 uNumConnections,
										   Kelvo_AABB_Tree* pxTree)
{
	// Reset also drops the cover points, so SetCoverpoints has to follow SetGraph. The arrays
	// passed in must not be the ones already held, which are freed here.
	Reset();
	m_pxWaypointStorage = pxWaypoints;
	m_usNumWaypoints = usNumWaypoints;
	m_pxNavConnectionStorage = pxConnections;
	m_uNumConnections = uNumConnections;
	m_pxWaypointTree = pxTree;
	m_bWaypointsValid = usNumWaypoints != 0;
	if (usNumWaypoints != 0)
	{
		m_pucWaypointWeights = new u8[usNumWaypoints];
		std::memset(m_pucWaypointWeights, 0, usNumWaypoints);
	}
	InitialiseAStarStorage();
}

void Kelvo_AI_Navigation_Handler::SetCoverpoints(Kelvo_AI_PerVertexCoverpointData* pxPerVertex, u32 uNumIndices,
												 u16* pusIndices, s32 iNumCoverpoints, Kelvo_AI_Coverpoint* pxCoverpoints)
{
	delete[] m_pxPerVertexCoverpointData;
	delete[] m_pusCoverpointIndexStorage;
	delete[] m_pxCoverpointStorage;
	m_pxPerVertexCoverpointData = pxPerVertex;
	m_uNumCoverpointIndices = uNumIndices;
	m_pusCoverpointIndexStorage = pusIndices;
	m_iNumCoverpoints = iNumCoverpoints;
	m_pxCoverpointStorage = pxCoverpoints;
}

void Kelvo_AI_Navigation_Handler::InitialiseAStarStorage()
{
	FreeSearchStorage();
	if (m_usNumWaypoints == 0)
		return;
	m_pxAStarList = new Kelvo_AStar[m_usNumWaypoints];
	m_pxAStarOpenClosedVector = new Kelvo_OpenClosed[m_usNumWaypoints];
	// With 100 waypoints and 400 connections the list starts with room for 500 elements.
	m_iOpenListCapacity = s32(m_usNumWaypoints) + s32(m_uNumConnections);
	m_pxAStarOpenList = new Kelvo_AStar_OpenList_Elem[size_t(m_iOpenListCapacity)];
	// The index is set once here and not touched by a search: GetOpenListNode hands out entries,
	// and their index is the way back to the waypoint.
	for (u32 i = 0; i < m_usNumWaypoints; ++i)
		m_pxAStarList[i].m_iIndex = s32(i);
}

int Kelvo_AI_Navigation_Handler::TestWaypointsInBB(const Kelvo_Bounding_Box& xBox, WaypointCallback pfnCallback)
{
	if (m_pxWaypointTree)
		m_pxWaypointTree->TestTree(xBox, pfnCallback);
	return Kelvo_AI_Navigation_System::s_iTestWaypointsResult;
}

void Kelvo_AI_Navigation_Handler::MarkConnectionAsBlocked(Kelvo_AI_NavConnection_Index xIndex, bool bBlock)
{
	if (xIndex.m_usWaypointIndex >= m_usNumWaypoints)
		return;
	const Kelvo_AI_NavVertex& rxVertex = m_pxWaypointStorage[xIndex.m_usWaypointIndex];
	if (xIndex.m_usConnectionIndex >= rxVertex.m_ucNumConnections)
		return;
	Kelvo_AI_NavConnection& rxConnection = rxVertex.m_pxConnections[xIndex.m_usConnectionIndex];
	// Taken before any change, so that only a real flip of the bit reports a changed graph. Two
	// blockers take the count to 1 and 2 but flip the bit once; the first unblock leaves 1 and the
	// bit set, the second reaches 0 and clears it.
	const bool bWasBlocked = (rxConnection.m_usFlags & Kelvo_AI_NavConnection::kusFlagBlocked) != 0;
	if (bBlock)
	{
		++rxConnection.m_usBlockCount;
		if (!bWasBlocked)
		{
			rxConnection.m_usFlags |= Kelvo_AI_NavConnection::kusFlagBlocked;
			m_bConnectionChangedThisFrame = true;
		}
		return;
	}
	// A count of 0 taken down would wrap and hold the connection blocked for ever.
	if (rxConnection.m_usBlockCount == 0)
		__Kelvo_OutputToDebugger("Navigation: connection %u of waypoint %u unblocked more often than blocked\n",
								 xIndex.m_usConnectionIndex, xIndex.m_usWaypointIndex);
	else
		--rxConnection.m_usBlockCount;
	// A bit that was set with a count of 0 is cleared here too, by the first unblock call.
	if (bWasBlocked && rxConnection.m_usBlockCount == 0)
	{
		rxConnection.m_usFlags &= ~Kelvo_AI_NavConnection::kusFlagBlocked;
		m_bConnectionChangedThisFrame = true;
	}
}

// Measures the signed distance to the sphere's surface, negative inside. A waypoint of radius 4 at
// distance 5 scores 1 and beats one of radius 1 at distance 3, which scores 2.
f32 Kelvo_AI_Navigation_Handler::Score(const Kelvo_AI_NavVertex& rxWaypoint, const Kelvo_Vector_3& xPosition)
{
	return (xPosition - rxWaypoint.m_xPosition).Magnitude() - rxWaypoint.m_fRadius;
}

bool Kelvo_AI_Navigation_Handler::IsCandidate(const Kelvo_AI_NavVertex& rxWaypoint, u8 ucZone)
{
	return rxWaypoint.m_ucNumConnections != 0 && (ucZone == kucAnyZone || rxWaypoint.m_ucZone == ucZone);
}

u16 Kelvo_AI_Navigation_Handler::FindWaypointNearestTo(const Kelvo_Vector_3& xPosition, u8 ucZone,
													   bool bWaypointMustContainCoord) const
{
	int iNearest = FindNearestWaypoint_TreeSearch(xPosition, nullptr, ucZone, bWaypointMustContainCoord);
	if (iNearest < 0)
		iNearest = FindNearestWaypoint_LinearSearch(xPosition, nullptr, ucZone, bWaypointMustContainCoord);
	return iNearest < 0 ? kusNoWaypoint : u16(iNearest);
}

// The tree callback is a plain function that gets only an index, so the query and the running best
// travel through the static fields of Kelvo_AI_Navigation_System. Only one tree search can
// therefore run at a time.
int Kelvo_AI_Navigation_Handler::FindNearestWaypoint_TreeSearch(const Kelvo_Vector_3& xPosition, f32* pfIOMinDistance,
																 u8 ucZone, bool bMustContain) const
{
	if (!m_pxWaypointTree)
		return -1;
	const Kelvo_Vector_3 xHalf(0.5f, 1.0f, 0.5f);
	Kelvo_Bounding_Box xBox;
	xBox.Reset();
	xBox.Set(xPosition);
	xBox.Set(xPosition - xHalf);
	xBox.Set(xPosition + xHalf);

	typedef Kelvo_AI_Navigation_System System;
	System::s_pxWaypointCallbackTestPosition = &xPosition;
	System::s_fWaypointCallbackMinDistance = pfIOMinDistance ? *pfIOMinDistance : kfNoBound;
	System::s_iWaypointCallbackWaypointID = -1;
	System::s_ucWaypointCallbackWaypointZone = ucZone;
	System::s_bWaypointCallbackShouldContainPosition = bMustContain;
	System::s_pxWaypointCallbackHandler = this;
	m_pxWaypointTree->TestTree(xBox, System::WaypointTreeCallback);
	// With the handler null the callback stops at once, so the position pointer, good only for
	// this call, is not read later.
	System::s_pxWaypointCallbackHandler = nullptr;
	if (pfIOMinDistance)
		*pfIOMinDistance = System::s_fWaypointCallbackMinDistance;
	return System::s_iWaypointCallbackWaypointID;
}

int Kelvo_AI_Navigation_Handler::FindNearestWaypoint_LinearSearch(const Kelvo_Vector_3& xPosition,
																   f32* pfIOMinDistance, u8 ucZone,
																   bool bMustContain) const
{
	f32 fBest = pfIOMinDistance ? *pfIOMinDistance : kfNoBound;
	int iBest = -1;
	for (u32 i = 0; i < m_usNumWaypoints; ++i)
	{
		const Kelvo_AI_NavVertex& rxWaypoint = m_pxWaypointStorage[i];
		if (!IsCandidate(rxWaypoint, ucZone))
			continue;
		const f32 fScore = Score(rxWaypoint, xPosition);
		if (bMustContain && !(fScore < 0.0f))
			continue;
		// Accepts a score equal to the bound, unlike the tree callback: with a bound of 3.0 passed
		// in, a score of 3.0 matches here and is refused there.
		if (fScore <= fBest)
		{
			fBest = fScore;
			iBest = int(i);
		}
	}
	if (pfIOMinDistance)
		*pfIOMinDistance = fBest;
	return iBest;
}

bool Kelvo_AI_Navigation_Handler::IsPositionInWaypoint(const Kelvo_Vector_3& xPosition, int iWaypointIndex) const
{
	if (iWaypointIndex < 0 || iWaypointIndex >= int(m_usNumWaypoints))
		return false;
	const Kelvo_AI_NavVertex& rxWaypoint = m_pxWaypointStorage[iWaypointIndex];
	// Comparing squares avoids the root; at radius 3 a squared distance of 9 is on the surface and
	// counts as outside.
	return (xPosition - rxWaypoint.m_xPosition).MagnitudeSquared() < rxWaypoint.m_fRadius * rxWaypoint.m_fRadius;
}

bool Kelvo_AI_Navigation_Handler::IsPositionInWaypoint(const Kelvo_Vector_3& xPosition) const
{
	// The search skips waypoints without connections, so a position that lies only in such a
	// waypoint answers false.
	const u16 usNearest = FindWaypointNearestTo(xPosition, kucAnyZone, false);
	return usNearest != kusNoWaypoint && IsPositionInWaypoint(xPosition, usNearest);
}

void Kelvo_AI_Navigation_Handler::FindRouteCustom(u16* pusRoute, int& riLengthOfRoute, int iBufferLength, u16 usStart,
												  u32 uPathfinderFlags, CostToGoalEstFn pfnCostToGoalEstFn,
												  TraversalCostFn pfnTraversalCostFn, GoalAchievedFn pfnGoalAchievedFn,
												  LinkFlagsTestFn pfnLinkFlagsTestFn)
{
	// Switches off the zone check, which a previous search with a target may have left on.
	m_bRouteTargetValid = false;
	AStarSearch(pusRoute, riLengthOfRoute, iBufferLength, usStart, uPathfinderFlags, pfnCostToGoalEstFn,
				pfnTraversalCostFn, pfnGoalAchievedFn, pfnLinkFlagsTestFn);
}

void Kelvo_AI_Navigation_Handler::FindRouteCustom(u16* pusRoute, int& riLengthOfRoute, int iBufferLength, u16 usStart,
												  u16 usTarget, u32 uPathfinderFlags, CostToGoalEstFn pfnCostToGoalEstFn,
												  TraversalCostFn pfnTraversalCostFn, GoalAchievedFn pfnGoalAchievedFn,
												  LinkFlagsTestFn pfnLinkFlagsTestFn)
{
	m_bRouteTargetValid = true;
	m_usRouteTarget = usTarget;
	AStarSearch(pusRoute, riLengthOfRoute, iBufferLength, usStart, uPathfinderFlags, pfnCostToGoalEstFn,
				pfnTraversalCostFn, pfnGoalAchievedFn, pfnLinkFlagsTestFn);
}

void Kelvo_AI_Navigation_Handler::AStarSearch(u16* pusRoute, int& riLengthOfRoute, int iBufferLength, u16 usStart,
											  u32 uPathfinderFlags, CostToGoalEstFn pfnCostToGoalEstFn,
											  TraversalCostFn pfnTraversalCostFn, GoalAchievedFn pfnGoalAchievedFn,
											  LinkFlagsTestFn pfnLinkFlagsTestFn)
{
	// Set first so that each early return below reports no route.
	riLengthOfRoute = 0;
	if (usStart >= m_usNumWaypoints || !m_pxAStarList)
		return;
	// A target outside the graph has no zone to compare: no route.
	if (m_bRouteTargetValid && (m_usRouteTarget >= m_usNumWaypoints ||
								m_pxWaypointStorage[usStart].m_ucZone != m_pxWaypointStorage[m_usRouteTarget].m_ucZone))
		return;

	m_iNumElemsInOpenList = 0;
	// Clearing the marks is enough to start afresh: ExpandNode reads an entry's old cost only when
	// one of its marks is set, so costs and parents of earlier searches are ignored.
	std::memset(static_cast<void*>(m_pxAStarOpenClosedVector), 0, sizeof(Kelvo_OpenClosed) * m_usNumWaypoints);
	Kelvo_AStar& rxStart = m_pxAStarList[usStart];
	rxStart.m_fCostToHere = 0.0f;
	rxStart.m_fCostToGoal = pfnCostToGoalEstFn(usStart);
	rxStart.m_pxParent = nullptr;
	m_pxAStarOpenClosedVector[usStart].m_bOpen = true;
	AppendOpen(rxStart.m_fCostToGoal, usStart);

	Kelvo_AStar* pxNode = nullptr;
	while ((pxNode = GetOpenListNode()) != nullptr)
	{
		// Tested when a waypoint is taken out and not when it is found, because a cheaper path to
		// it may still turn up in between. With an estimate that never overrates, the first
		// accepted waypoint has the cheapest route.
		if (pfnGoalAchievedFn(pxNode->m_iIndex))
			break;
		ExpandNode(pxNode, uPathfinderFlags, pfnCostToGoalEstFn, pfnTraversalCostFn, pfnLinkFlagsTestFn);
	}
	if (pxNode)
		WriteRoute(pxNode, pusRoute, riLengthOfRoute, iBufferLength);
}

void Kelvo_AI_Navigation_Handler::ExpandNode(Kelvo_AStar* pxNode, u32 uPathfinderFlags,
											 CostToGoalEstFn pfnCostToGoalEstFn, TraversalCostFn pfnTraversalCostFn,
											 LinkFlagsTestFn pfnLinkFlagsTestFn)
{
	const int iWaypoint = pxNode->m_iIndex;
	const Kelvo_AI_NavVertex& rxWaypoint = m_pxWaypointStorage[iWaypoint];
	for (int iLink = 0; iLink < rxWaypoint.m_ucNumConnections; ++iLink)
	{
		const Kelvo_AI_NavConnection& rxLink = rxWaypoint.m_pxConnections[iLink];
		if (pfnLinkFlagsTestFn(rxLink.m_usFlags, uPathfinderFlags))
			continue;
		const f32 fCost = pxNode->m_fCostToHere + pfnTraversalCostFn(iWaypoint, iLink);
		const u16 usTarget = rxLink.m_usIndex;
		Kelvo_OpenClosed& rxMarks = m_pxAStarOpenClosedVector[usTarget];
		Kelvo_AStar& rxTarget = m_pxAStarList[usTarget];
		// A waypoint known at cost 7 and now reached at 5 gets the new parent and a second list
		// element; reached at 7 again it is skipped. The older element stays in the list, and
		// taking it out later only repeats an expansion that finds no improvement.
		if ((rxMarks.m_bOpen || rxMarks.m_bClosed) && rxTarget.m_fCostToHere <= fCost)
			continue;
		rxTarget.m_pxParent = pxNode;
		rxTarget.m_fCostToHere = fCost;
		rxTarget.m_fCostToGoal = pfnCostToGoalEstFn(usTarget);
		rxMarks.m_bOpen = true;
		rxMarks.m_bClosed = false;
		AppendOpen(fCost + rxTarget.m_fCostToGoal, usTarget);
	}
	m_pxAStarOpenClosedVector[iWaypoint].m_bOpen = false;
	m_pxAStarOpenClosedVector[iWaypoint].m_bClosed = true;
}

void Kelvo_AI_Navigation_Handler::AppendOpen(f32 fTotalCost, s32 iIndex)
{
	if (m_iNumElemsInOpenList == m_iOpenListCapacity)
	{
		// Only an estimate that overrates some links reopens waypoints often enough to get here.
		const s32 iCapacity = m_iOpenListCapacity * 2;
		auto* pxList = new Kelvo_AStar_OpenList_Elem[size_t(iCapacity)];
		std::memcpy(pxList, m_pxAStarOpenList, sizeof(Kelvo_AStar_OpenList_Elem) * size_t(m_iNumElemsInOpenList));
		delete[] m_pxAStarOpenList;
		m_pxAStarOpenList = pxList;
		m_iOpenListCapacity = iCapacity;
	}
	m_pxAStarOpenList[m_iNumElemsInOpenList++] = {fTotalCost, iIndex};
}

Kelvo_AStar* Kelvo_AI_Navigation_Handler::GetOpenListNode()
{
	f32 fBest = kfNoBound;
	int iChosen = -1;
	for (int i = 0; i < m_iNumElemsInOpenList; ++i)
	{
		// An element of 1e30 or more is never chosen, so when only such elements are left the
		// search ends as if the list were empty.
		if (m_pxAStarOpenList[i].m_fTotalCost < fBest)
		{
			fBest = m_pxAStarOpenList[i].m_fTotalCost;
			iChosen = i;
		}
	}
	if (iChosen < 0)
		return nullptr;
	const s32 iWaypoint = m_pxAStarOpenList[iChosen].m_iIndex;
	// The last element fills the gap, which keeps removal cheap but changes the order: taking B
	// from A, B, C, D leaves A, D, C. Ties go by this position, not by the time of appending.
	m_pxAStarOpenList[iChosen] = m_pxAStarOpenList[--m_iNumElemsInOpenList];
	return &m_pxAStarList[iWaypoint];
}

void Kelvo_AI_Navigation_Handler::WriteRoute(const Kelvo_AStar* pxGoal, u16* pusRoute, int& riLengthOfRoute,
											 int iBufferLength) const
{
	// Counting stops at the buffer's length, which a step cost below zero could otherwise loop past.
	int iCount = 0;
	for (const Kelvo_AStar* p = pxGoal; p && iCount < iBufferLength; p = p->m_pxParent)
		++iCount;
	// Refuses a count equal to the length, so a buffer of 8 takes at most 7 waypoints, and a
	// length of 0 or less takes none. Past this test the parent chain is known to end, so the next
	// loop needs no limit.
	if (iCount >= iBufferLength)
		return;
	// Parents lead from goal to start, so the slots are filled from the back: the chain 7, 4, 2 is
	// written as 2, 4, 7.
	int iSlot = iCount;
	for (const Kelvo_AStar* p = pxGoal; p; p = p->m_pxParent)
		pusRoute[--iSlot] = u16(p->m_iIndex);
	riLengthOfRoute = iCount;
}
