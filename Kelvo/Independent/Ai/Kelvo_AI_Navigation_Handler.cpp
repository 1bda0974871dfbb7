#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_Handler.h"

#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Kelvo/Independent/Core/Kelvo_AABB_Tree.h"

void Kelvo_AI_Navigation_Handler::Reset()
{
	delete m_pxWaypointTree;
	delete[] m_pxNavConnectionStorage;
	delete[] m_pxWaypointStorage;
	m_pxWaypointTree = nullptr;
	m_pxNavConnectionStorage = nullptr;
	m_pxWaypointStorage = nullptr;
	m_usNumWaypoints = 0;
	m_uNumConnections = 0;
	m_bWaypointsValid = false;
	m_bConnectionChangedThisFrame = false;
	m_bConnectionChangedLastFrame = false;
}

void Kelvo_AI_Navigation_Handler::SetGraph(Kelvo_AI_NavVertex* pxWaypoints, u16 usNumWaypoints,
										   Kelvo_AI_NavConnection* pxConnections, u32 uNumConnections,
										   Kelvo_AABB_Tree* pxTree)
{
	Reset();
	m_pxWaypointStorage = pxWaypoints;
	m_usNumWaypoints = usNumWaypoints;
	m_pxNavConnectionStorage = pxConnections;
	m_uNumConnections = uNumConnections;
	m_pxWaypointTree = pxTree;
	m_bWaypointsValid = usNumWaypoints != 0;
}

int Kelvo_AI_Navigation_Handler::TestWaypointsInBB(const Kelvo_Bounding_Box& xBox, WaypointCallback pfnCallback)
{
	if (m_pxWaypointTree)
		m_pxWaypointTree->TestTree(xBox, pfnCallback);
	return Kelvo_AI_Navigation_System::s_iTestWaypointsResult;
}

void Kelvo_AI_Navigation_Handler::MarkConnectionAsBlocked(Kelvo_AI_NavConnection_Index xIndex, bool bBlock)
{
	if (xIndex.m_usWaypointIndex >= m_usNumWaypoints)
		return;
	const Kelvo_AI_NavVertex& rxVertex = m_pxWaypointStorage[xIndex.m_usWaypointIndex];
	if (xIndex.m_usConnectionIndex >= rxVertex.m_ucNumConnections)
		return;
	Kelvo_AI_NavConnection& rxConnection = rxVertex.m_pxConnections[xIndex.m_usConnectionIndex];
	const bool bWasBlocked = (rxConnection.m_usFlags & Kelvo_AI_NavConnection::kusFlagBlocked) != 0;
	if (bBlock)
	{
		++rxConnection.m_usBlockCount;
		if (!bWasBlocked)
		{
			rxConnection.m_usFlags |= Kelvo_AI_NavConnection::kusFlagBlocked;
			m_bConnectionChangedThisFrame = true;
		}
		return;
	}
	if (rxConnection.m_usBlockCount != 0)
		--rxConnection.m_usBlockCount;
	if (bWasBlocked && rxConnection.m_usBlockCount == 0)
	{
		rxConnection.m_usFlags &= ~Kelvo_AI_NavConnection::kusFlagBlocked;
		m_bConnectionChangedThisFrame = true;
	}
}

u16 Kelvo_AI_Navigation_Handler::FindWaypointNearestTo(const Kelvo_Vector_3& xPosition, u8 ucZone, bool bMustContain) const
{
	u16 usNearest = m_usNumWaypoints;
	f32 fNearest = 0.0f;
	for (u16 i = 0; i < m_usNumWaypoints; ++i)
	{
		const Kelvo_AI_NavVertex& rxWaypoint = m_pxWaypointStorage[i];
		if (ucZone != kucAnyZone && rxWaypoint.m_ucZone != ucZone)
			continue;
		const f32 fDistanceSquared = (xPosition - rxWaypoint.m_xPosition).MagnitudeSquared();
		if (bMustContain && fDistanceSquared > rxWaypoint.m_fRadius * rxWaypoint.m_fRadius)
			continue;
		if (usNearest == m_usNumWaypoints || fDistanceSquared < fNearest)
		{
			usNearest = i;
			fNearest = fDistanceSquared;
		}
	}
	return usNearest;
}

bool Kelvo_AI_Navigation_Handler::IsPositionInWaypoint(const Kelvo_Vector_3& xPosition, int iWaypoint) const
{
	if (iWaypoint < 0 || iWaypoint >= int(m_usNumWaypoints))
		return false;
	const Kelvo_AI_NavVertex& rxWaypoint = m_pxWaypointStorage[iWaypoint];
	return (xPosition - rxWaypoint.m_xPosition).MagnitudeSquared() <= rxWaypoint.m_fRadius * rxWaypoint.m_fRadius;
}
