#pragma once
// The navigation handler and the waypoint test.

class Kelvo_AI_Navigation_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
};
