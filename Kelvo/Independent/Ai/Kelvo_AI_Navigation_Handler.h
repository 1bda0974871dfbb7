#pragma once
// The level's navigation graph for the non-player characters: its waypoints, the connections grouped
// by source waypoint in waypoint order, the cover points, and a box tree over the waypoints. The
// level's navigation chunk fills it; physical objects standing in the way block connections; the
// game's route manager searches routes over it with callbacks of its own (heuristic, step cost, goal
// and link test), so that the search itself knows nothing of the game.
//
// The A* search keeps its state in storage sized once per graph: an entry per waypoint and an
// unsorted open list scanned on every pop (the earliest element of the smallest total wins).
// A better path to a waypoint appends a second element instead of updating the first, and a closed
// waypoint is reopened; the list has room for an element per waypoint and per connection (the start
// and every connection's relaxation with a consistent estimate), and grows in the rare search that
// needs more rather than lose an element.
#include "Kelvo/Independent/Ai/Kelvo_AI_NavVertex.h"
#include "Kelvo/Independent/Ai/Kelvo_AStar.h"

class Kelvo_AABB_Tree;
class Kelvo_Bounding_Box;

class Kelvo_AI_Navigation_Handler
{
public:
	typedef bool (*WaypointCallback)(u16 usWaypoint);
	typedef f32 (*CostToGoalEstFn)(int iWaypointIndex);
	typedef f32 (*TraversalCostFn)(int iWaypointIndex, int iLinkIndex);
	typedef bool (*GoalAchievedFn)(int iWaypointIndex);
	// True when the link must not be used.
	typedef bool (*LinkFlagsTestFn)(u16 usLinkFlags, u32 uPathfinderFlags);

	static constexpr u8 kucAnyZone = 251;
	static constexpr u16 kusNoWaypoint = 0xFFFF;

	Kelvo_AI_Navigation_Handler() = default;
	~Kelvo_AI_Navigation_Handler() { Reset(); }
	Kelvo_AI_Navigation_Handler(const Kelvo_AI_Navigation_Handler&) = delete;
	Kelvo_AI_Navigation_Handler& operator=(const Kelvo_AI_Navigation_Handler&) = delete;

	// Frees the graph and its search storage: no waypoints, no connections, no cover, no tree. The
	// weight factor stays.
	void Reset();
	// Takes ownership of a graph (arrays from new[], a tree from the tree builder or the chunk) in
	// place of the one held, with zero weights and search storage for it; every waypoint's
	// connections must lie inside the connection array and lead to waypoints of the graph.
	void SetGraph(Kelvo_AI_NavVertex* pxWaypoints, u16 usNumWaypoints, Kelvo_AI_NavConnection* pxConnections,
				  u32 uNumConnections, Kelvo_AABB_Tree* pxTree);
	// Takes ownership of the cover points (arrays from new[]; the per-waypoint data one per waypoint,
	// or null without cover).
	void SetCoverpoints(Kelvo_AI_PerVertexCoverpointData* pxPerVertex, u32 uNumIndices, u16* pusIndices,
						s32 iNumCoverpoints, Kelvo_AI_Coverpoint* pxCoverpoints);

	// Calls the callback for every waypoint whose tree entry meets the box, until it answers false;
	// nothing without a tree. Answers the navigation system's test result.
	int TestWaypointsInBB(const Kelvo_Bounding_Box& xBox, WaypointCallback pfnCallback);
	// Blocking adds a blocker to the connection and sets its blocked bit; unblocking takes one away
	// and clears the bit when none is left. A change of the bit marks the graph changed this frame. A
	// waypoint or connection outside the graph is ignored; unblocking a connection that no blocker
	// holds leaves it free and says so on the debugger output.
	void MarkConnectionAsBlocked(Kelvo_AI_NavConnection_Index xIndex, bool bBlock);

	// The nearest waypoint with connections, of the zone (251: any zone) and, with
	// bWaypointMustContainCoord, holding the position; scored by the distance to the centre less the
	// radius. The tree's 1 x 2 x 1 m box around the position first, then every waypoint. 0xFFFF when
	// there is none.
	u16 FindWaypointNearestTo(const Kelvo_Vector_3& xPosition, u8 ucZone, bool bWaypointMustContainCoord) const;
	// Among the waypoints whose tree boxes meet that box, the first of equal scores in tree order; a
	// score of 0.0 counts as contained. -1 without a tree or a match. pfIOMinDistance (may be null)
	// gives the bound to beat and receives the best score.
	int FindNearestWaypoint_TreeSearch(const Kelvo_Vector_3& xPosition, f32* pfIOMinDistance, u8 ucZone,
									   bool bMustContain) const;
	// Every waypoint in index order, the last of equal scores; only a negative score counts as
	// contained.
	int FindNearestWaypoint_LinearSearch(const Kelvo_Vector_3& xPosition, f32* pfIOMinDistance, u8 ucZone,
										 bool bMustContain) const;
	// Whether the position lies strictly inside the waypoint's sphere; false for an index outside the
	// graph.
	bool IsPositionInWaypoint(const Kelvo_Vector_3& xPosition, int iWaypointIndex) const;
	// The same for the nearest waypoint of any zone; false without one.
	bool IsPositionInWaypoint(const Kelvo_Vector_3& xPosition) const;

	// A route from usStart to the first waypoint the goal test accepts, written into pusRoute (start
	// first, goal last) with its length; length 0 when there is none, when the start is not a
	// waypoint of the graph or when the route would fill the whole buffer.
	void FindRouteCustom(u16* pusRoute, int& riLengthOfRoute, int iBufferLength, u16 usStart, u32 uPathfinderFlags,
						 CostToGoalEstFn pfnCostToGoalEstFn, TraversalCostFn pfnTraversalCostFn,
						 GoalAchievedFn pfnGoalAchievedFn, LinkFlagsTestFn pfnLinkFlagsTestFn);
	// The same, refused at once when the target lies in another zone than the start; the goal is still
	// what the goal test says.
	void FindRouteCustom(u16* pusRoute, int& riLengthOfRoute, int iBufferLength, u16 usStart, u16 usTarget,
						 u32 uPathfinderFlags, CostToGoalEstFn pfnCostToGoalEstFn, TraversalCostFn pfnTraversalCostFn,
						 GoalAchievedFn pfnGoalAchievedFn, LinkFlagsTestFn pfnLinkFlagsTestFn);
	// (Re)allocates the search storage for the graph's waypoints and connections.
	void InitialiseAStarStorage();
	void AStarSearch(u16* pusRoute, int& riLengthOfRoute, int iBufferLength, u16 usStart, u32 uPathfinderFlags,
					 CostToGoalEstFn pfnCostToGoalEstFn, TraversalCostFn pfnTraversalCostFn,
					 GoalAchievedFn pfnGoalAchievedFn, LinkFlagsTestFn pfnLinkFlagsTestFn);
	// Takes the open element of the smallest total (the earliest of equals) out of the list and answers
	// its waypoint's entry; null when none is left.
	Kelvo_AStar* GetOpenListNode();

	bool m_bWaypointsValid = false;
	u16 m_usNumWaypoints = 0;
	Kelvo_AI_NavVertex* m_pxWaypointStorage = nullptr;
	u32 m_uNumConnections = 0;
	Kelvo_AI_NavConnection* m_pxNavConnectionStorage = nullptr;
	Kelvo_AI_PerVertexCoverpointData* m_pxPerVertexCoverpointData = nullptr;
	u32 m_uNumCoverpointIndices = 0;
	u16* m_pusCoverpointIndexStorage = nullptr;
	s32 m_iNumCoverpoints = 0;
	Kelvo_AI_Coverpoint* m_pxCoverpointStorage = nullptr;
	Kelvo_AABB_Tree* m_pxWaypointTree = nullptr;
	u8* m_pucWaypointWeights = nullptr;
	f32 m_fWaypointWeightFactor = 5.0f;
	Kelvo_AStar* m_pxAStarList = nullptr;
	Kelvo_OpenClosed* m_pxAStarOpenClosedVector = nullptr;
	Kelvo_AStar_OpenList_Elem* m_pxAStarOpenList = nullptr;
	s32 m_iNumElemsInOpenList = 0;
	s32 m_iOpenListCapacity = 0;
	bool m_bRouteTargetValid = false;
	u16 m_usRouteTarget = 0;
	f32 m_fPathfindRange = 0.0f;
	Kelvo_Vector_3 m_xPathfindPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	bool m_bMidAStarIncremental = false;
	bool m_bConnectionChangedThisFrame = false;
	bool m_bConnectionChangedLastFrame = false;

private:
	void FreeSearchStorage();
	void AppendOpen(f32 fTotalCost, s32 iIndex);
	void ExpandNode(Kelvo_AStar* pxNode, u32 uPathfinderFlags, CostToGoalEstFn pfnCostToGoalEstFn,
					TraversalCostFn pfnTraversalCostFn, LinkFlagsTestFn pfnLinkFlagsTestFn);
	void WriteRoute(const Kelvo_AStar* pxGoal, u16* pusRoute, int& riLengthOfRoute, int iBufferLength) const;
	static f32 Score(const Kelvo_AI_NavVertex& rxWaypoint, const Kelvo_Vector_3& xPosition);
	static bool IsCandidate(const Kelvo_AI_NavVertex& rxWaypoint, u8 ucZone);

	friend class Kelvo_AI_Navigation_System;
};
