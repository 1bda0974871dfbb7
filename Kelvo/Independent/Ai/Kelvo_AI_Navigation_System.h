#pragma once
// The navigation system: the one navigation handler, emptied at start-up, before every level and at
// shutdown; the answer its waypoint box test gives; the state of the nearest-waypoint tree search
// (one search at a time) and the standard step cost of a route search.
#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_Handler.h"

class Kelvo_AI_Navigation_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();

	// The tree search's test of one waypoint: always true (go on) while a search runs.
	static bool WaypointTreeCallback(u16 usIndex);
	// The link's length in metres plus the weight factor times the source waypoint's weight.
	static f32 DefaultTraversalCostFunction(int iWaypointIndex, int iLinkIndex);

	static Kelvo_AI_Navigation_Handler s_xHandler;
	static int s_iTestWaypointsResult;

	static const Kelvo_Vector_3* s_pxWaypointCallbackTestPosition;
	static f32 s_fWaypointCallbackMinDistance;
	static int s_iWaypointCallbackWaypointID;
	static u8 s_ucWaypointCallbackWaypointZone;
	static bool s_bWaypointCallbackShouldContainPosition;
	static const Kelvo_AI_Navigation_Handler* s_pxWaypointCallbackHandler;
};
