#pragma once
// The navigation system: the one navigation handler, emptied at start-up, before every level and at
// shutdown, and the answer its waypoint box test gives.
#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_Handler.h"

class Kelvo_AI_Navigation_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();

	static Kelvo_AI_Navigation_Handler s_xHandler;
	static int s_iTestWaypointsResult;
};
