/*
 * Draws a debug shape for a server waypoint trigger, at a position and orientation kept on the
 * client. The shape is chosen on the first render with shapes switched on, and drawing then
 * depends on the server entity being active. One static switch, exposed as a console variable,
 * governs all instances.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_DebugWaypointTrigger.h"

#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_DebugWaypointTrigger.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"

bool Kelvo_ClientEntity_DebugWaypointTrigger::s_bRenderShapes = true;

namespace
{
const char16_t kwszRenderShapes[] = u"Kelvo.DebugWaypointTriggers.RenderShapes";
} // namespace

Kelvo_ClientEntity_DebugWaypointTrigger::Kelvo_ClientEntity_DebugWaypointTrigger(Kelvo_ServerEntity_DebugWaypointTrigger* pxServer,
																				 const Kelvo_Vector_3& xPosition,
																				 const Kelvo_Matrix_3x3& xOrientation)
	: m_xPosition(xPosition), m_xOrientation(xOrientation), m_pxServerEntity(pxServer)
{
	Classification = CLASSIFICATION;
	// The variable points at the static switch, so one registration serves every instance and
	// later ones find it present.
	if (!Kelvo_CommandConsole_VarRepository::Find(kwszRenderShapes))
		Kelvo_CommandConsole::AddVar(kwszRenderShapes, &s_bRenderShapes, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
}

Kelvo_ClientEntity_DebugWaypointTrigger::~Kelvo_ClientEntity_DebugWaypointTrigger()
{
	// The server entity is told that this object is going. Its pointer must be null or still valid
	// at this point.
	if (m_pxServerEntity)
		m_pxServerEntity->ClientDestroyed(this);
}

void Kelvo_ClientEntity_DebugWaypointTrigger::SetPositionAndOrientation(const Kelvo_Vector_3& xPosition,
																		 const Kelvo_Matrix_3x3& xOrientation)
{
	m_xPosition = xPosition;
	m_xOrientation = xOrientation;
	m_xShapeInstance.SetNewPosAndOri(xPosition, xOrientation);
}

void Kelvo_ClientEntity_DebugWaypointTrigger::Render()
{
	if (!s_bRenderShapes)
		return;
	if (!m_bSetShape)
	{
		// Without a server entity, or when its shape is 0, the default shape is used.
		const u32 uShape = m_pxServerEntity && m_pxServerEntity->m_uShape ? m_pxServerEntity->m_uShape
																		   : Kelvo_ServerEntity_DebugWaypointTrigger::GetDefaultShapeID();
		m_xShapeInstance.SetShape(uShape);
		m_xShapeInstance.m_uFlags |= kuShapeFlags;
		m_xShapeInstance.SetNewPosAndOri(m_xPosition, m_xOrientation);
		// Once this is set, later renders do not look at the server's shape again; moves reach the
		// instance through SetPositionAndOrientation.
		m_bSetShape = true;
	}
	if (!m_bHidden && m_pxServerEntity && m_pxServerEntity->IsActive())
		m_xShapeInstance.Render(0);
}
