// Navigation link blocking: a physical object standing on the navigation graph blocks the connections
// that pass through its body's box, so that routes lead around it. Each object keeps its own list of
// connections (from level data and saves, or calculated here) and marks them blocked in the navigation
// handler while flag 0x200 asks for it and flag 0x4 does not take its collisions away. A connection
// is held blocked by a count, so objects sharing one release it independently.
//
// A calculation runs inside a batch: the work arrays are allocated once around it
// (InitialiseWaypointLinkBlockCalculations, ShutdownWaypointLinkBlockCalculations) and each object
// keeps an exact copy of what it found.
#include <cstring>

#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"

u16* Kelvo_ServerEntity_PhysicalObject::s_pusWaypoints = nullptr;
u16 Kelvo_ServerEntity_PhysicalObject::s_usNumWaypoints = 0;
u32 Kelvo_ServerEntity_PhysicalObject::s_uNumWaypointsToInclude = 0;
Kelvo_AI_NavConnection_Index* Kelvo_ServerEntity_PhysicalObject::s_pxLinksToBlock = nullptr;
u8 Kelvo_ServerEntity_PhysicalObject::s_ucNumLinksToBlock = 0;

namespace
{
// The rays start at the waypoint and 0.5, 1.0 and 1.5 m above it (up is -Y).
constexpr f32 kfRayHeightStep = 0.5f;
constexpr f32 kfRayHeightLimit = 1.99f;

bool IsCollected(u16 usWaypoint)
{
	for (u32 i = 0; i < Kelvo_ServerEntity_PhysicalObject::s_usNumWaypoints; ++i)
		if (Kelvo_ServerEntity_PhysicalObject::s_pusWaypoints[i] == usWaypoint)
			return true;
	return false;
}

void AddToWorkList(u16 usWaypoint, u16 usConnection)
{
	if (Kelvo_ServerEntity_PhysicalObject::s_ucNumLinksToBlock >= Kelvo_ServerEntity_PhysicalObject::kuMaxLinksToBlock)
		return;
	Kelvo_ServerEntity_PhysicalObject::s_pxLinksToBlock[Kelvo_ServerEntity_PhysicalObject::s_ucNumLinksToBlock++] = {
		usWaypoint, usConnection};
}

// Whether a ray from the waypoint towards the connection's far end, at one of the heights, meets the
// box no further away than that end.
bool ConnectionCrossesBox(const Kelvo_Vector_3& xFrom, const Kelvo_Vector_3& xTo, const Kelvo_Bounding_Box& xBox)
{
	Kelvo_Vector_3 xDirection = xTo - xFrom;
	const f32 fLength = xDirection.Normalise();
	for (f32 fHeight = 0.0f; fHeight < kfRayHeightLimit; fHeight += kfRayHeightStep)
	{
		const Kelvo_Vector_3 xOrigin(xFrom.x, xFrom.y - fHeight, xFrom.z);
		f32 fDistance = 0.0f;
		if (Kelvo_Maths::RayIntersectsBoundingBox(xOrigin, xDirection, xBox, &fDistance, nullptr, nullptr, nullptr) &&
			fDistance <= fLength)
			return true;
	}
	return false;
}
} // namespace

void Kelvo_ServerEntity_PhysicalObject::InitialiseWaypointLinkBlockCalculations(u32 uMaxWaypointsToInclude)
{
	if (s_pusWaypoints)
		return;
	s_pusWaypoints = new u16[uMaxWaypointsToInclude != 0 ? uMaxWaypointsToInclude : 1];
	s_pxLinksToBlock = new Kelvo_AI_NavConnection_Index[kuMaxLinksToBlock];
	s_uNumWaypointsToInclude = uMaxWaypointsToInclude;
	s_usNumWaypoints = 0;
	s_ucNumLinksToBlock = 0;
}

void Kelvo_ServerEntity_PhysicalObject::ShutdownWaypointLinkBlockCalculations()
{
	delete[] s_pusWaypoints;
	delete[] s_pxLinksToBlock;
	s_pusWaypoints = nullptr;
	s_pxLinksToBlock = nullptr;
}

bool Kelvo_ServerEntity_PhysicalObject::WaypointCallback(u16 usWaypoint)
{
	if (s_usNumWaypoints >= s_uNumWaypointsToInclude)
		return false;
	s_pusWaypoints[s_usNumWaypoints++] = usWaypoint;
	return true;
}

// Connections are found from the collected waypoints: the first height whose ray meets the box within
// the connection's length blocks it, and a connection leading out to a waypoint not collected is
// blocked in its reverse direction as well. Waypoints and connections outside the graph are passed
// over.
void Kelvo_ServerEntity_PhysicalObject::TestForBlockedLinks()
{
	s_ucNumLinksToBlock = 0;
	if (!m_pxDynamicObject)
		return;
	const Kelvo_AI_Navigation_Handler& rxGraph = Kelvo_AI_Navigation_System::s_xHandler;
	const Kelvo_Bounding_Box& rxBox = m_pxDynamicObject->GetBoundingBox();
	for (u32 i = 0; i < s_usNumWaypoints; ++i)
	{
		const u16 usFrom = s_pusWaypoints[i];
		if (usFrom >= rxGraph.m_usNumWaypoints)
			continue;
		const Kelvo_AI_NavVertex& rxFrom = rxGraph.m_pxWaypointStorage[usFrom];
		for (u16 j = 0; j < rxFrom.m_ucNumConnections; ++j)
		{
			const u16 usTo = rxFrom.m_pxConnections[j].m_usIndex;
			if (usTo >= rxGraph.m_usNumWaypoints ||
				!ConnectionCrossesBox(rxFrom.m_xPosition, rxGraph.m_pxWaypointStorage[usTo].m_xPosition, rxBox))
				continue;
			AddToWorkList(usFrom, j);
			if (IsCollected(usTo))
				continue;
			const Kelvo_AI_NavVertex& rxTo = rxGraph.m_pxWaypointStorage[usTo];
			for (u16 k = 0; k < rxTo.m_ucNumConnections; ++k)
			{
				if (rxTo.m_pxConnections[k].m_usIndex == usFrom)
				{
					AddToWorkList(usTo, k);
					break;
				}
			}
		}
	}
}

bool Kelvo_ServerEntity_PhysicalObject::CalculateWaypointLinkBlocks(bool bForce)
{
	if (!s_pusWaypoints)
		return false;
	if (!(m_uPhysicalObjectFlags & kuFlagBlockWaypointLinks))
	{
		if (m_ucNumLinksToBlock == 0)
			return false;
		FreeLinksToBlock();
		return true;
	}
	if (m_ucNumLinksToBlock != 0 && !bForce)
		return false;
	Kelvo_AI_NavConnection_Index* pxOld = m_pxLinksToBlock;
	const u8 ucOld = m_ucNumLinksToBlock;
	m_pxLinksToBlock = nullptr;
	m_ucNumLinksToBlock = 0;
	s_usNumWaypoints = 0;
	s_ucNumLinksToBlock = 0;
	if (m_pxDynamicObject)
		Kelvo_AI_Navigation_System::s_xHandler.TestWaypointsInBB(m_pxDynamicObject->GetBoundingBox(), WaypointCallback);
	TestForBlockedLinks();
	if (s_ucNumLinksToBlock != 0)
	{
		m_pxLinksToBlock = new Kelvo_AI_NavConnection_Index[s_ucNumLinksToBlock];
		std::memcpy(m_pxLinksToBlock, s_pxLinksToBlock, sizeof(Kelvo_AI_NavConnection_Index) * s_ucNumLinksToBlock);
		m_ucNumLinksToBlock = s_ucNumLinksToBlock;
	}
	const bool bChanged = ucOld != m_ucNumLinksToBlock ||
						  (ucOld != 0 && std::memcmp(pxOld, m_pxLinksToBlock, sizeof(Kelvo_AI_NavConnection_Index) * ucOld) != 0);
	delete[] pxOld;
	return bChanged;
}

void Kelvo_ServerEntity_PhysicalObject::UpdateWaypointLinkBlocks(bool bForceUnblock)
{
	BlockLinks(!bForceUnblock && (m_uPhysicalObjectFlags & kuFlagBlockWaypointLinks) &&
			   !(m_uPhysicalObjectFlags & kuFlagNoCollisions));
}

void Kelvo_ServerEntity_PhysicalObject::BlockLinks(bool bBlock)
{
	if (bBlock == IsBlockingLinks())
		return;
	for (u32 i = 0; i < m_ucNumLinksToBlock; ++i)
		Kelvo_AI_Navigation_System::s_xHandler.MarkConnectionAsBlocked(m_pxLinksToBlock[i], bBlock);
	m_uFlags = bBlock ? m_uFlags | kuBlockedLinks : m_uFlags & ~kuBlockedLinks;
}
