#pragma once
// The game's route service over the engine's waypoint graph. Here what the game's physical objects
// need when they block links: a waypoint whose every link is blocked (or that has none) is marked as
// cut off, so that no route starts there. Route memory, the search callbacks, route pruning and the
// mob centre come with the navigation.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Quor_Project_Route_Manager
{
public:
	// The waypoint flag of a waypoint cut off by blocked links.
	static constexpr u16 kusWaypointFlagBlocked = 0x0400;

	// Sets or clears the waypoint's flag from its links in the navigation system's graph; nothing for
	// an index outside the graph.
	static void MarkWaypointAsBlocked(u16 usWaypointIndex);
};
