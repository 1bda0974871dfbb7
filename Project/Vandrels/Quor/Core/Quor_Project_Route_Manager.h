#pragma once
// The game's route service over the engine's waypoint graph. It owns the memory routes live in (fixed
// pools of u16 waypoint lists: 40 blocks of up to 16 waypoints, 8 of 32 and 4 of 64, and one buffer
// of 64 that every search writes into first), supplies the goal, estimate and link-test callbacks that
// the movement behaviours hand to the route search, prunes routes down to the waypoints a straight
// walk cannot cut across, marks waypoints cut off by blocked links, and keeps the mob centre: the
// average position of the mob members near the character who leads them.
//
// The callbacks read the statics that the caller sets just before its search and resets after it:
// one route search at a time, on the main thread.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_AI_Navigation_Handler;
class Kelvo_Mempool;
struct Kelvo_AI_NavVertex;

class Quor_Project_Route_Manager
{
public:
	// The waypoint flag of a waypoint cut off by blocked links.
	static constexpr u16 kusWaypointFlagBlocked = 0x0400;
	// Pathfinder bits: which links a search may take.
	static constexpr u32 kuPathfinderFlagLink1 = 0x1;
	static constexpr u32 kuPathfinderFlagLink2 = 0x2;
	static constexpr u32 kuPathfinderFlagJump = 0x4;
	static constexpr u32 kuPathfinderFlagLadder = 0x10000;

	static void InitialiseRouteMempool();
	static void ShutdownRouteMempool();
	// A block for a route of iNumWaypoints from the pool of its length (32, 64 or 128 bytes, its size
	// in riSizeAllocated); null when the pool is empty (a larger one is not tried) or for more than 64
	// waypoints (size 0).
	static void* AllocateMemory(int iNumWaypoints, int& riSizeAllocated);
	// Gives a block back to the pool it came from; an address of none of them is ignored.
	static void DeallocateMemory(void* pBlock);

	static Kelvo_AI_Navigation_Handler* GetCurrentNavHandler();
	static Kelvo_Vector_3 SetRouteDestination(int iWaypoint);
	static void ResetRouteDestination();
	static void SetThreatPositionAndRequiredRange(const Kelvo_Vector_3& xThreat, f32 fRange);
	static void ResetThreatPositionAndRequiredRange();
	static void SetMobRequiredRangeSq(f32 fRangeSq) { s_fMobRequiredRangeSq = fRangeSq; }

	static bool GoalAchievedFunction(int iWaypoint);
	static f32 GoalCostEstimateFunction(int iWaypoint);
	static bool AwayFromThreatGoalAchievedFunction(int iWaypoint);
	static f32 AwayFromThreatGoalCostEstimate(int iWaypoint);
	static bool MobRangedGoalAchievedFunction(int iWaypoint);
	// True when the link may not be used: blocked, or a kind the pathfinder bits do not allow.
	static bool LinkFlagsTestFunction(u16 usLinkFlags, u32 uPathfinderFlags);

	// The waypoint the position is in, looking first at the current one and its neighbours, else the
	// nearest waypoint (0xFFFF without one).
	static void UpdateCurrentWaypoint(const Kelvo_Vector_3& xPosition, u16& rusCurrentWaypoint);
	// Drops from the route the waypoints that a straight walk in waypoint space cuts across; the ends
	// and jump pairs stay.
	static void RemoveRedundantWaypointsFromRoute(u16* pusRoute, int& riRouteLength);
	// Whether a straight line from the start waypoint's centre to the end's stays inside waypoint
	// spheres shrunk by fRadiusModifier, stepping from each waypoint to a linked one, none with a
	// blocked link.
	static bool PathStaysInWaypointSpace(u16 usStartWaypoint, const Kelvo_AI_NavVertex* pxStartVertex, u16 usEndWaypoint,
										 const Kelvo_AI_NavVertex* pxEndVertex, f32 fRadiusModifier);
	// Within 1.5 m in height and with the squared horizontal distance below fRange (a squared range,
	// though callers pass 0.3 and 1.0).
	static bool AtTargetPosition(const Kelvo_Vector_3& xCurrent, const Kelvo_Vector_3& xTarget, f32 fRange);
	// Sets or clears the waypoint's flag from its links in the navigation system's graph; nothing for
	// an index outside the graph.
	static void MarkWaypointAsBlocked(u16 usWaypointIndex);
	// The average position of the mob members within 12 m of the mob's leader; zero without leader or
	// members.
	static void UpdateMobCentre();

	static constexpr int s_iLargestRouteLength = 64;
	static constexpr int s_iNumShortMempools = 40;
	static constexpr int s_iNumMediumMempools = 8;
	static constexpr int s_iNumLongMempools = 4;

	static Kelvo_Mempool* s_pxShortRouteMempool;
	static Kelvo_Mempool* s_pxMediumRouteMempool;
	static Kelvo_Mempool* s_pxLongRouteMempool;
	static Kelvo_Mempool* s_pxPreAllocatedRouteMempool;
	static u16* s_pxPreAllocatedRouteBuffer;
	static int s_iDestinationWaypointIndex;
	static Kelvo_Vector_3 s_xDestinationWaypointPosition;
	static Kelvo_Vector_3 s_xThreatPosition;
	static f32 s_fRequiredRange;
	static f32 s_fMobRequiredRangeSq;
	static Kelvo_AI_Navigation_Handler* s_pxNavHandler;
	static Kelvo_Vector_3 s_xMobCentre;

private:
	static const Kelvo_AI_NavVertex& Waypoint(int iWaypoint);
};
