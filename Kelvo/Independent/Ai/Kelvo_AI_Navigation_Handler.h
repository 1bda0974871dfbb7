#pragma once
// The level's navigation graph for the non-player characters: its waypoints, the connections grouped
// by source waypoint in waypoint order, and a box tree over the waypoints. Physical objects standing
// in the way block connections through it; a connection stays blocked while any blocker holds it.
//
// This holds what the physical objects' link blocking and the actors use; the navigation chunk that
// fills it, the tree-driven searches and route finding come with the navigation. Until then the graph is put
// in place by whoever builds it (SetGraph), and the handler owns and frees it.
#include "Kelvo/Independent/Ai/Kelvo_AI_NavVertex.h"

class Kelvo_AABB_Tree;
class Kelvo_Bounding_Box;

class Kelvo_AI_Navigation_Handler
{
public:
	typedef bool (*WaypointCallback)(u16 usWaypoint);
	static constexpr u8 kucAnyZone = 251;

	Kelvo_AI_Navigation_Handler() = default;
	~Kelvo_AI_Navigation_Handler() { Reset(); }
	Kelvo_AI_Navigation_Handler(const Kelvo_AI_Navigation_Handler&) = delete;
	Kelvo_AI_Navigation_Handler& operator=(const Kelvo_AI_Navigation_Handler&) = delete;

	// Frees the graph: no waypoints, no connections, no tree.
	void Reset();
	// Takes ownership of a graph (arrays from new[], a tree from the tree builder) in place of the
	// one held; every waypoint's connections must lie inside the connection array.
	void SetGraph(Kelvo_AI_NavVertex* pxWaypoints, u16 usNumWaypoints, Kelvo_AI_NavConnection* pxConnections,
				  u32 uNumConnections, Kelvo_AABB_Tree* pxTree);

	// Calls the callback for every waypoint whose tree entry meets the box, until it answers false;
	// nothing without a tree. Answers the navigation system's test result.
	int TestWaypointsInBB(const Kelvo_Bounding_Box& xBox, WaypointCallback pfnCallback);
	// Blocking adds a blocker to the connection and sets its blocked bit; unblocking takes one away
	// and clears the bit when none is left. A change of the bit marks the graph changed this frame. A
	// waypoint or connection outside the graph is ignored.
	void MarkConnectionAsBlocked(Kelvo_AI_NavConnection_Index xIndex, bool bBlock);
	// The index of the waypoint whose centre is nearest the position, among those of the zone (251:
	// any zone) and, with bMustContain, those whose sphere holds the position; the waypoint count
	// when there is none.
	u16 FindWaypointNearestTo(const Kelvo_Vector_3& xPosition, u8 ucZone, bool bMustContain) const;
	// Whether the position lies within the waypoint's radius; false for an index outside the graph.
	bool IsPositionInWaypoint(const Kelvo_Vector_3& xPosition, int iWaypoint) const;

	bool m_bWaypointsValid = false;
	u16 m_usNumWaypoints = 0;
	Kelvo_AI_NavVertex* m_pxWaypointStorage = nullptr;
	u32 m_uNumConnections = 0;
	Kelvo_AI_NavConnection* m_pxNavConnectionStorage = nullptr;
	Kelvo_AABB_Tree* m_pxWaypointTree = nullptr;
	bool m_bConnectionChangedThisFrame = false;
	bool m_bConnectionChangedLastFrame = false;
};
