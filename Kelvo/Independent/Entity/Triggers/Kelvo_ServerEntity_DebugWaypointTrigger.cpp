/*
 * Drives a world marker whose title and lines are projected to the screen each update. Update
 * first passes the place to the client entity, then lets TestRadius start or end the display, then
 * asks IsVisible, and last hands the texts to QueueTexts. m_bDisplayingString says whether the
 * lines are showing, while m_bPlayerInVolume remembers an entry that has already fired, so one
 * visit triggers once. The client entity is made only after a record has been read successfully,
 * and it is deleted with this entity.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_DebugWaypointTrigger.h"

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream_Maths.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_DebugWaypointTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_DebugWaypointTrigger_Messages.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_DebugMessageTrigger.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"

namespace
{
Kelvo_Entity_Server* CreateDebugWaypointTrigger(Kelvo_Entity_ChunkData& rxData)
{
	return Kelvo_ServerEntity_DebugWaypointTrigger::CreateFromChunkBuffer(rxData);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_DebugWaypointTrigger::CLASSIFICATION,
							  CreateDebugWaypointTrigger);

// These are separate from the debug message trigger's switch and counter, so disabling one kind of
// text leaves the other alone.
bool Kelvo_ServerEntity_DebugWaypointTrigger::s_bEnableMessages = true;
bool Kelvo_ServerEntity_DebugWaypointTrigger::s_bRenderMessages = true;
u32 Kelvo_ServerEntity_DebugWaypointTrigger::s_uStringDisplayCount = 0;

Kelvo_ServerEntity_DebugWaypointTrigger::Kelvo_ServerEntity_DebugWaypointTrigger(u32 uGuid) : Kelvo_ServerEntity_Trigger(uGuid)
{
	Classification = CLASSIFICATION;
	// Sets the orientation to identity and the first line to "Text", which the member initialisers
	// do not do. A record of an old version relies on these values for the fields it lacks.
	InitData();
}

Kelvo_ServerEntity_DebugWaypointTrigger::~Kelvo_ServerEntity_DebugWaypointTrigger()
{
	if (!m_pxClient)
		return;
	Kelvo_ClientEntity_DebugWaypointTrigger* pxClient = m_pxClient;
	// The pointer is cleared before the client is told and deleted, so a ClientDestroyed call
	// coming back during that time finds no match and changes nothing.
	m_pxClient = nullptr;
	pxClient->ServerDestroyed();
	delete pxClient;
}

void Kelvo_ServerEntity_DebugWaypointTrigger::InitData()
{
	m_xTitleString = "";
	m_xStringToDisplay[0] = "Text";
	for (u32 i = 1; i < kuNumLines; ++i)
		m_xStringToDisplay[i] = "";
	m_fTimeToDisplayString = -1.0f;
	m_fR = m_fG = m_fB = 255.0f;
	m_fTriggerRadius = 5.0f;
	m_iUseRadiusTriggering = 1;
	m_iAlwaysShowTitle = 0;
	m_iUseLoS = 1;
	m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	m_xOrientation.Identity();
	m_uShape = 0;
}

Kelvo_ServerEntity_DebugWaypointTrigger* Kelvo_ServerEntity_DebugWaypointTrigger::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxTrigger = new Kelvo_ServerEntity_DebugWaypointTrigger(rxData.GetGuid());
	Kelvo_DebugWaypointTrigger_Messages::Clear();
	pxTrigger->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxTrigger;
}

void Kelvo_ServerEntity_DebugWaypointTrigger::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rxCursor);
	ReadFromChunkStream(xStream);
	if (xStream.HasReadFailed())
	{
		// A failed read leaves no new client entity behind, since its place would come from a
		// partly read record. The other methods therefore test m_pxClient before using it.
		rxCursor.Fail();
		return;
	}
	// Reading again keeps the existing client entity; Update gives it the new place on its next
	// active pass.
	if (!m_pxClient)
		m_pxClient = new Kelvo_ClientEntity_DebugWaypointTrigger(this, m_xPosition, m_xOrientation);
}

void Kelvo_ServerEntity_DebugWaypointTrigger::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	Kelvo_ServerEntity_Trigger::ReadFromChunkStream(rxStream);
	s32 iVersion = 0;
	rxStream >> iVersion;
	// From version 10 the fields come in a different order, not just with more at the end, so the
	// two layouts need separate readers.
	if (iVersion >= 10)
		ReadVersion10(rxStream, iVersion);
	else
		ReadBeforeVersion10(rxStream, iVersion);
}

void Kelvo_ServerEntity_DebugWaypointTrigger::ReadVersion10(Kelvo_Chunk_Stream& rxStream, s32 iVersion)
{
	rxStream >> m_fTimeToDisplayString >> m_fR >> m_fG >> m_fB >> m_iAlwaysShowTitle >> m_iUseRadiusTriggering;
	rxStream >> m_xPosition >> m_xOrientation;
	rxStream.ReadString(&m_xTitleString);
	for (Kelvo_String& rxLine : m_xStringToDisplay)
		rxStream.ReadString(&rxLine);
	rxStream >> m_uShape >> m_fTriggerRadius;
	// A version 10 record ends at the radius and keeps the line-of-sight default of 1.
	if (iVersion >= 11)
		rxStream >> m_iUseLoS;
}

void Kelvo_ServerEntity_DebugWaypointTrigger::ReadBeforeVersion10(Kelvo_Chunk_Stream& rxStream, s32 iVersion)
{
	// Versions 2 and 4 added words that have no member here. They must still be read, or each
	// later field would be taken from the wrong place in the stream.
	f32 fSkipped = 0.0f;
	s32 iSkipped = 0;
	if (iVersion >= 1)
	{
		rxStream >> m_fTimeToDisplayString;
		rxStream.ReadString(&m_xStringToDisplay[0]);
	}
	if (iVersion >= 2)
		rxStream >> fSkipped;
	if (iVersion >= 3)
		rxStream >> m_fR >> m_fG >> m_fB;
	if (iVersion >= 4)
		rxStream >> iSkipped;
	if (iVersion >= 5)
		rxStream >> m_xPosition;
	if (iVersion >= 6)
	{
		rxStream.ReadString(&m_xTitleString);
		for (u32 i = 1; i < kuNumLines; ++i)
			rxStream.ReadString(&m_xStringToDisplay[i]);
		rxStream >> m_iAlwaysShowTitle >> m_xOrientation;
	}
	if (iVersion >= 7)
		rxStream >> m_uShape;
	if (iVersion >= 8)
		rxStream >> m_fTriggerRadius;
	// The caller sends only versions below 10 here, so this equals a test for 9 or later.
	if (iVersion == 9)
		rxStream >> m_iUseRadiusTriggering;
}

void Kelvo_ServerEntity_DebugWaypointTrigger::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	Kelvo_ServerEntity_Trigger::WriteToChunkStream(rxStream);
	// Writes the order that ReadVersion10 reads, line-of-sight word included. The two must be
	// changed together.
	rxStream << kiVersion << m_fTimeToDisplayString << m_fR << m_fG << m_fB << m_iAlwaysShowTitle << m_iUseRadiusTriggering;
	rxStream << m_xPosition << m_xOrientation << m_xTitleString;
	for (const Kelvo_String& rxLine : m_xStringToDisplay)
		rxStream << rxLine;
	rxStream << m_uShape << m_fTriggerRadius << m_iUseLoS;
}

bool Kelvo_ServerEntity_DebugWaypointTrigger::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (IsReadyToBeDestroyed())
		return true;
	if (!pxMsg || pxMsg->GetMsgID() != MSG_STOP)
		return Kelvo_ServerEntity_Trigger::HandleMessage(pxMsg);
	// m_bPlayerInVolume is left as it is, so a waypoint with a display time does not fire again
	// until the player has been found outside the radius.
	m_bDisplayingString = false;
	m_fTimer = 0.0f;
	return true;
}

void Kelvo_ServerEntity_DebugWaypointTrigger::OnTrigger()
{
	m_bDisplayingString = true;
	m_fTimer = 0.0f;
	m_uDisplayOffset = Kelvo_ServerEntity_DebugMessageTrigger::NextLine(s_uStringDisplayCount);
	Kelvo_ServerEntity_Trigger::OnTrigger();
}

void Kelvo_ServerEntity_DebugWaypointTrigger::OnUnTrigger()
{
	m_bDisplayingString = false;
	m_fTimer = 0.0f;
	Kelvo_ServerEntity_Trigger::OnUnTrigger();
}

void Kelvo_ServerEntity_DebugWaypointTrigger::ClientDestroyed(Kelvo_ClientEntity_DebugWaypointTrigger* pxClient)
{
	// Only the client entity held now is forgotten; the comparison ignores a call from another
	// one. Clearing the pointer keeps the destructor from deleting it a second time.
	if (pxClient == m_pxClient)
		m_pxClient = nullptr;
}

bool Kelvo_ServerEntity_DebugWaypointTrigger::TestRadius()
{
	const Kelvo_ServerEntity_PhysicalObject* pxPlayer = Kelvo_ServerEntity_PhysicalObject::FindEntity(kuFirstPlayer);
	if (!pxPlayer)
		return false;
	const Kelvo_Vector_3 xApart = pxPlayer->GetPosition() - m_xPosition;
	// The product of the vector with itself is its squared length, so no square root is needed.
	// With radius 5, a player 4 away gives 16 < 25 and is inside; at exactly 5 the player is
	// outside.
	if (xApart * xApart < m_fTriggerRadius * m_fTriggerRadius)
	{
		// A negative time only raises the flag: OnTrigger is not called, so no trigger block
		// fires, and m_bPlayerInVolume stays unset.
		if (m_fTimeToDisplayString < 0.0f)
			m_bDisplayingString = true;
		else if (!m_bPlayerInVolume)
		{
			// Fires on entry only. If the text runs out while the player is still inside,
			// m_bPlayerInVolume blocks another firing until a later test finds the player outside.
			OnTrigger();
			m_bPlayerInVolume = true;
		}
	}
	else
	{
		m_bPlayerInVolume = false;
		m_bDisplayingString = false;
	}
	return true;
}

bool Kelvo_ServerEntity_DebugWaypointTrigger::IsVisible() const
{
	// The ray is skipped, and the waypoint counts as visible, when line of sight is off or when
	// radius triggering is on but no entry has been recorded.
	if (m_iUseLoS == 0 || (m_iUseRadiusTriggering != 0 && !m_bPlayerInVolume))
		return true;
	const Kelvo_Vector_3& xCamera = Kelvo_Camera::GetPosition();
	Kelvo_Vector_3 xDirection = m_xPosition - xCamera;
	const f32 fDistance = xDirection.Magnitude();
	// A camera exactly at the waypoint would otherwise divide by zero.
	if (fDistance > 0.0f)
		xDirection.Set(xDirection.x / fDistance, xDirection.y / fDistance, xDirection.z / fDistance);
	Kelvo_LOS_InputData xInput;
	xInput.Initialise(xCamera, xDirection, kuSightIgnores, kfSightRange);
	const Kelvo_LOS_OutputData* pxHit = Kelvo_LOS::TestAgainstEverything(&xInput);
	// A hit that is not on the environment does not shorten the view. For a waypoint 30 away, a
	// wall at 20 hides it and a wall at 50 does not. With no wall the limit is 100, so a waypoint
	// 120 away is not visible.
	const f32 fRange = pxHit->m_bHitEnvironment ? pxHit->m_fDistanceToIntersection : kfSightRange;
	return fDistance < fRange;
}

void Kelvo_ServerEntity_DebugWaypointTrigger::QueueTexts(const Kelvo_Vector_3& xScreen, bool bTitle, bool bLines) const
{
	const Kelvo_Vector_2 xAt(xScreen.x, xScreen.y);
	const u32 uColour = Kelvo_DebugMessageTrigger_Messages::ColourWord(m_fR, m_fG, m_fB);
	if (bTitle)
		Kelvo_DebugWaypointTrigger_Messages::Add(xAt, kfTitleLine, uColour, m_xTitleString.Buffer);
	// Lines take rows 0 to 7 and the title row -2, which leaves one row free between them.
	for (u32 i = 0; bLines && i < kuNumLines; ++i)
		Kelvo_DebugWaypointTrigger_Messages::Add(xAt, f32(i), uColour, m_xStringToDisplay[i].Buffer);
}

// Moves the shape, tests the first player against the radius, then queues the title (always, when
// asked) and, while displaying, the lines where the camera sees the waypoint.
void Kelvo_ServerEntity_DebugWaypointTrigger::Update()
{
	if (IsReadyToBeDestroyed() || !m_bActive)
		return;
	if (m_pxClient)
		m_pxClient->SetPositionAndOrientation(m_xPosition, m_xOrientation);
	// With a display time of zero or more the radius is not tested while the text shows, so
	// walking out does not cut it short. A negative time is tested on each pass, because leaving
	// is what ends that display. Without a first player the pass ends here, before the title too.
	if ((m_fTimeToDisplayString < 0.0f || !m_bDisplayingString) && m_iUseRadiusTriggering != 0 && !TestRadius())
		return;
	// Projects a copy, 0.5 lower in y, because the call overwrites its argument with the screen
	// position. Its z then tells whether the point is in front of the camera.
	Kelvo_Vector_3 xScreen(m_xPosition.x, m_xPosition.y - 0.5f, m_xPosition.z);
	Kelvo_Camera::ProjectWorldCoordsToScreenSpace(xScreen, true);
	const bool bVisible = IsVisible();
	if (m_pxClient)
		m_pxClient->m_bHidden = !bVisible;
	const bool bInFront = xScreen.z >= 0.0f;
	// This title depends neither on the display state nor on s_bEnableMessages.
	const bool bTitleQueued = m_iAlwaysShowTitle != 0 && bVisible && bInFront;
	if (bTitleQueued)
		QueueTexts(xScreen, true, false);
	if (!m_bDisplayingString)
		return;
	m_fTimer += Kelvo_Timers::s_fGameTime;
	// Time also runs while the waypoint is out of view. Clearing the flag does not stop this
	// frame's texts: a time of 3 with frames of 0.5 gives six frames, the sixth being the one that
	// expires.
	if (m_fTimeToDisplayString >= 0.0f && m_fTimer >= m_fTimeToDisplayString)
		m_bDisplayingString = false;
	// The title is left out here if it was queued above, so it is not drawn twice in one frame.
	if (bVisible && s_bEnableMessages && bInFront)
		QueueTexts(xScreen, !bTitleQueued, true);
}

void Kelvo_ServerEntity_DebugWaypointTrigger::AddConsoleCommands()
{
	Kelvo_CommandConsole::AddCmd(u"DebugWaypointTriggerEnable", ConsoleCmd_DebugWaypointTriggerEnable,
								 Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
	// The console is given the variable's address; being static, it outlives each trigger.
	Kelvo_CommandConsole::AddVar(u"Kelvo.DebugWaypointTriggers.RenderMessages", &s_bRenderMessages,
								 Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
}

bool Kelvo_ServerEntity_DebugWaypointTrigger::ConsoleCmd_DebugWaypointTriggerEnable(bool bEnable, bool bNoParameter,
																					 bool bHelp)
{
	return Kelvo_ServerEntity_DebugMessageTrigger::RunEnableCommand(
		s_bEnableMessages, bEnable, bNoParameter, bHelp, "Sets whether debug waypoint trigger text should be displayed",
		"Syntax: DebugWaypointTriggerEnable <true | false>", u"Debug Waypoint Trigger: %ls.");
}
