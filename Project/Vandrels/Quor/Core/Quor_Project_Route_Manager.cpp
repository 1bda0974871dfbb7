#include "Project/Vandrels/Quor/Core/Quor_Project_Route_Manager.h"

#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"

void Quor_Project_Route_Manager::MarkWaypointAsBlocked(u16 usWaypointIndex)
{
	Kelvo_AI_Navigation_Handler& rxGraph = Kelvo_AI_Navigation_System::s_xHandler;
	if (usWaypointIndex >= rxGraph.m_usNumWaypoints)
		return;
	Kelvo_AI_NavVertex& rxWaypoint = rxGraph.m_pxWaypointStorage[usWaypointIndex];
	for (u32 i = 0; i < rxWaypoint.m_ucNumConnections; ++i)
	{
		if (!(rxWaypoint.m_pxConnections[i].m_usFlags & Kelvo_AI_NavConnection::kusFlagBlocked))
		{
			rxWaypoint.m_usFlags &= u16(~kusWaypointFlagBlocked);
			return;
		}
	}
	rxWaypoint.m_usFlags |= kusWaypointFlagBlocked;
}
