#pragma once
// A small navigation graph for a test, put in the navigation handler: waypoints at given positions
// (with the graph's radius or their own, a zone and flags), each with its connections listed by the
// waypoint they lead to (with flags where given; lengths from the centres, in centimetres), and the
// box tree over the waypoints' spheres. The handler is emptied when the graph goes.
#include <vector>

#include "Kelvo/Independent/Ai/Kelvo_AI_NavVertex.h"

class Test_NavGraph
{
public:
	struct Waypoint
	{
		Kelvo_Vector_3 m_xPosition;
		std::vector<u16> m_ausLinksTo;
		f32 m_fRadius = 0.0f; // 0.0: the graph's radius
		u8 m_ucZone = 0;
		u16 m_usFlags = 0;
		std::vector<u16> m_ausLinkFlags = {}; // by link, where given
	};

	explicit Test_NavGraph(const std::vector<Waypoint>& axWaypoints, f32 fRadius = 0.25f);
	~Test_NavGraph();
	Test_NavGraph(const Test_NavGraph&) = delete;
	Test_NavGraph& operator=(const Test_NavGraph&) = delete;

	// The connection of a waypoint by its position in the waypoint's list.
	static const Kelvo_AI_NavConnection& Connection(u16 usWaypoint, u16 usConnection);
	static bool IsBlocked(u16 usWaypoint, u16 usConnection);
	static u16 BlockCount(u16 usWaypoint, u16 usConnection) { return Connection(usWaypoint, usConnection).m_usBlockCount; }
	// Every blocked connection as (waypoint, connection), in graph order.
	static std::vector<Kelvo_AI_NavConnection_Index> Blocked();
};
