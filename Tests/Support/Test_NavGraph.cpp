/*
 * Turns a list of waypoints into the arrays and tree of the global navigation handler, then
 * answers questions about its connections. The constructor installs the graph and the destructor
 * resets the handler, so one graph exists at a time, and the query methods read whichever is
 * installed. Links run one way: a two-way link has to be listed at both waypoints.
 */
#include "Tests/Support/Test_NavGraph.h"

#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Kelvo/Independent/Core/Kelvo_AABB_Tree.h"
#include "Tools/Lib/Tool_NavigationChunkWriter.h"

Test_NavGraph::Test_NavGraph(const std::vector<Waypoint>& axWaypoints, f32 fRadius)
{
	// The links are counted first because all waypoints share one connection array, and pointers
	// into it are handed out while it fills.
	u32 uConnections = 0;
	for (const Waypoint& rxWaypoint : axWaypoints)
		uConnections += u32(rxWaypoint.m_ausLinksTo.size());
	auto* pxVertices = new Kelvo_AI_NavVertex[axWaypoints.size()];
	auto* pxConnections = new Kelvo_AI_NavConnection[uConnections ? uConnections : 1];
	u32 uNext = 0;
	for (size_t i = 0; i < axWaypoints.size(); ++i)
	{
		pxVertices[i].m_xPosition = axWaypoints[i].m_xPosition;
		// A radius of 0 stands for the graph's default, so a waypoint cannot ask for a radius of 0
		// itself.
		pxVertices[i].m_fRadius = axWaypoints[i].m_fRadius != 0.0f ? axWaypoints[i].m_fRadius : fRadius;
		pxVertices[i].m_ucZone = axWaypoints[i].m_ucZone;
		pxVertices[i].m_usFlags = axWaypoints[i].m_usFlags;
		// Each waypoint's links are one consecutive run: with 2, 0 and 1 links, the first points
		// at element 0, the second gets null and the third points at element 2.
		pxVertices[i].m_pxConnections = axWaypoints[i].m_ausLinksTo.empty() ? nullptr : &pxConnections[uNext];
		pxVertices[i].m_ucNumConnections = u8(axWaypoints[i].m_ausLinksTo.size());
		const std::vector<u16>& rausLinkFlags = axWaypoints[i].m_ausLinkFlags;
		for (size_t j = 0; j < axWaypoints[i].m_ausLinksTo.size(); ++j)
		{
			Kelvo_AI_NavConnection& rxConnection = pxConnections[uNext++];
			rxConnection.m_usIndex = axWaypoints[i].m_ausLinksTo[j];
			// The flag list may be shorter than the link list; links beyond its end get no flags.
			rxConnection.m_usFlags = j < rausLinkFlags.size() ? rausLinkFlags[j] : 0;
			const Kelvo_Vector_3 xStep = axWaypoints[rxConnection.m_usIndex].m_xPosition - axWaypoints[i].m_xPosition;
			// Lengths are whole hundredths of a unit, rounded down: a step of (3, 4, 0) is stored
			// as 500. The 16 bits hold up to 655.35 units.
			rxConnection.m_usLength = u16(xStep.Magnitude() * 100.0f);
		}
	}
	std::vector<Kelvo_Vector_3> axCentres;
	std::vector<f32> afRadii;
	for (size_t i = 0; i < axWaypoints.size(); ++i)
	{
		axCentres.push_back(pxVertices[i].m_xPosition);
		afRadii.push_back(pxVertices[i].m_fRadius);
	}
	Kelvo_AABB_Tree* pxTree = Tool_NavigationChunkWriter::BuildTree(axCentres, afRadii);
	Kelvo_AI_Navigation_System::s_xHandler.SetGraph(pxVertices, u16(axWaypoints.size()), pxConnections, uConnections, pxTree);
}

Test_NavGraph::~Test_NavGraph() { Kelvo_AI_Navigation_System::s_xHandler.Reset(); }

const Kelvo_AI_NavConnection& Test_NavGraph::Connection(u16 usWaypoint, u16 usConnection)
{
	return Kelvo_AI_Navigation_System::s_xHandler.m_pxWaypointStorage[usWaypoint].m_pxConnections[usConnection];
}

bool Test_NavGraph::IsBlocked(u16 usWaypoint, u16 usConnection)
{
	return (Connection(usWaypoint, usConnection).m_usFlags & Kelvo_AI_NavConnection::kusFlagBlocked) != 0;
}

std::vector<Kelvo_AI_NavConnection_Index> Test_NavGraph::Blocked()
{
	std::vector<Kelvo_AI_NavConnection_Index> axBlocked;
	const Kelvo_AI_Navigation_Handler& rxGraph = Kelvo_AI_Navigation_System::s_xHandler;
	for (u16 i = 0; i < rxGraph.m_usNumWaypoints; ++i)
		for (u16 j = 0; j < rxGraph.m_pxWaypointStorage[i].m_ucNumConnections; ++j)
			if (IsBlocked(i, j))
				axBlocked.push_back({i, j});
	return axBlocked;
}
