/*
 * Follows a parent object by finding it by its identifier and carrying the stored end points and
 * normal into the world. UpdatePosition refreshes the inherited nodes, which the distance and box
 * queries of the base class read, so it has to run before them in a frame. GetNormal looks the
 * parent up itself and does not depend on that call.
 */
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_EntityRelative.h"

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ClientEntity_PhysicalObject.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

bool Kelvo_Attractor_EntityRelative::FindParent(Kelvo_Vector_3& rxPosition, Kelvo_Matrix_3x3& rxOrientation) const
{
	if (m_uParentGuid == kuNoAttractor)
		return false;
	// The server object takes precedence where a server handler is set. If it is missing there,
	// the client object is not tried.
	if (Kelvo_Network::s_pfnProject_ServerMessageHandler)
	{
		const Kelvo_ServerEntity_PhysicalObject* pxServer = Kelvo_ServerEntity_PhysicalObject::FindEntity(m_uParentGuid);
		if (!pxServer)
			return false;
		rxPosition = pxServer->GetPosition();
		rxOrientation = pxServer->GetOrientation();
		return true;
	}
	if (!Kelvo_Network::s_pfnProject_ClientMessageHandler)
		return false;
	const Kelvo_ClientEntity_PhysicalObject* pxClient = Kelvo_ClientEntity_PhysicalObject::FindEntity(m_uParentGuid);
	if (!pxClient)
		return false;
	rxPosition = pxClient->GetCurrentPosition();
	rxOrientation = pxClient->GetCurrentOrientation();
	return true;
}

bool Kelvo_Attractor_EntityRelative::UpdatePosition()
{
	if (m_uFrameStamp == Kelvo_Timers::s_uFrameNumber)
		return m_bPositionValid;
	// The stamp is set before the lookup, so a missing parent is also looked up only once a frame
	// here.
	m_uFrameStamp = Kelvo_Timers::s_uFrameNumber;
	m_bPositionValid = false;
	Kelvo_Vector_3 xPosition;
	Kelvo_Matrix_3x3 xOrientation;
	if (!FindParent(xPosition, xOrientation))
		return false;
	// The point is rotated first and moved second; the other order would swing the parent's
	// position around the world origin.
	for (int i = 0; i < 2; ++i)
		m_axNodes[i].m_xPosition = m_axRelativePosition[i] * xOrientation + xPosition;
	m_bPositionValid = true;
	return true;
}

void Kelvo_Attractor_EntityRelative::GetNormal(Kelvo_Vector_3& xNormal) const
{
	Kelvo_Vector_3 xPosition;
	Kelvo_Matrix_3x3 xOrientation;
	// A normal is a direction, so it takes the rotation but not the position.
	xNormal = FindParent(xPosition, xOrientation) ? m_xNormal * xOrientation : m_xNormal;
}
