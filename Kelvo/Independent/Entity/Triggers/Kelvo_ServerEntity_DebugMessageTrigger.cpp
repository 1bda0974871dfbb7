/*
 * Runs a timed on-screen text as a small state machine. OnTrigger sets m_bDisplayingString and
 * zeroes both timers, Update counts them in game time and queues the text, and expiry, the stop
 * message or OnUnTrigger clears the flag again. The creator registered here builds the entity from
 * level data, and the same versioned stream code serves that path and the general stream reader.
 * NextLine and RunEnableCommand are static and hold no state of their own, because the debug
 * waypoint trigger calls them with its own counter and switch.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_DebugMessageTrigger.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_DebugMessageTrigger_Messages.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"

namespace
{
Kelvo_Entity_Server* CreateDebugMessageTrigger(Kelvo_Entity_ChunkData& rxData)
{
	return Kelvo_ServerEntity_DebugMessageTrigger::CreateFromChunkBuffer(rxData);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_DebugMessageTrigger::CLASSIFICATION,
							  CreateDebugMessageTrigger);

bool Kelvo_ServerEntity_DebugMessageTrigger::s_bEnableMessages = true;
u32 Kelvo_ServerEntity_DebugMessageTrigger::m_uStringDisplayCount = 0;

Kelvo_ServerEntity_DebugMessageTrigger::Kelvo_ServerEntity_DebugMessageTrigger(u32 uGuid)
	: Kelvo_ServerEntity_Trigger(uGuid), m_xStringToDisplay("Text")
{
	Classification = CLASSIFICATION;
}

Kelvo_ServerEntity_DebugMessageTrigger* Kelvo_ServerEntity_DebugMessageTrigger::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxTrigger = new Kelvo_ServerEntity_DebugMessageTrigger(rxData.GetGuid());
	// The queue is reached through static calls, so making one trigger also drops texts queued by
	// others. The trigger is returned even when its record could not be read; that failure shows
	// only in the cursor.
	Kelvo_DebugMessageTrigger_Messages::Clear();
	pxTrigger->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxTrigger;
}

void Kelvo_ServerEntity_DebugMessageTrigger::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rxCursor);
	ReadFromChunkStream(xStream);
	// The stream is a local wrapper that goes away on return, so its failure has to be handed on
	// to the cursor for the caller to see it.
	if (xStream.HasReadFailed())
		rxCursor.Fail();
}

void Kelvo_ServerEntity_DebugMessageTrigger::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	Kelvo_ServerEntity_Trigger::ReadFromChunkStream(rxStream);
	s32 iVersion = 0;
	rxStream >> iVersion;
	// Each block adds the fields of one version, so the order must stay as it is. A version 2
	// record sets the times and the text but leaves the colour at the constructor's 255, 255, 255.
	if (iVersion >= 1)
	{
		rxStream >> m_fTimeToDisplayString;
		rxStream.ReadString(&m_xStringToDisplay);
	}
	if (iVersion >= 2)
		rxStream >> m_fPreDisplayTime;
	if (iVersion >= 3)
		rxStream >> m_fR >> m_fG >> m_fB;
	if (iVersion >= 4)
		rxStream >> m_iDrawInWorld;
}

void Kelvo_ServerEntity_DebugMessageTrigger::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	Kelvo_ServerEntity_Trigger::WriteToChunkStream(rxStream);
	// The order must match the version blocks in ReadFromChunkStream. A new field goes at the end,
	// with a higher kiVersion and a read block of its own.
	rxStream << kiVersion << m_fTimeToDisplayString << m_xStringToDisplay << m_fPreDisplayTime << m_fR << m_fG << m_fB
			 << m_iDrawInWorld;
}

bool Kelvo_ServerEntity_DebugMessageTrigger::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (IsReadyToBeDestroyed())
		return true;
	if (!pxMsg || pxMsg->GetMsgID() != MSG_STOP)
		return Kelvo_ServerEntity_Trigger::HandleMessage(pxMsg);
	// Stopping bypasses OnUnTrigger, so the base class's untrigger step does not run. The
	// pre-display timer can keep its value because OnTrigger zeroes it.
	m_bDisplayingString = false;
	m_fTimer = 0.0f;
	return true;
}

u32 Kelvo_ServerEntity_DebugMessageTrigger::NextLine(u32& ruCount)
{
	ruCount = ruCount + 1 > kuLastLine ? 0 : ruCount + 1;
	return ruCount;
}

void Kelvo_ServerEntity_DebugMessageTrigger::OnTrigger()
{
	m_bDisplayingString = true;
	m_fTimer = 0.0f;
	m_fPreDisplayTimer = 0.0f;
	// Triggering again while the text is showing restarts both waits and moves the text to a new
	// line.
	m_uDisplayOffset = NextLine(m_uStringDisplayCount);
	Kelvo_ServerEntity_Trigger::OnTrigger();
}

void Kelvo_ServerEntity_DebugMessageTrigger::OnUnTrigger()
{
	m_bDisplayingString = false;
	m_fTimer = 0.0f;
	m_fPreDisplayTimer = 0.0f;
	Kelvo_ServerEntity_Trigger::OnUnTrigger();
}

// Waits out the pre-display time, then queues the text every frame until its time has run, the frame
// that runs it out included.
void Kelvo_ServerEntity_DebugMessageTrigger::Update()
{
	if (IsReadyToBeDestroyed() || !m_bDisplayingString)
		return;
	const f32 fFrame = Kelvo_Timers::s_fGameTime;
	if (m_fPreDisplayTimer < m_fPreDisplayTime)
	{
		// The frame that completes the wait still shows nothing. With a wait of 0.5 and frames of
		// 0.2, three frames pass silently and the fourth queues the first text.
		m_fPreDisplayTimer += fFrame;
		return;
	}
	m_fTimer += fFrame;
	if (m_fTimeToDisplayString >= 0.0f && m_fTimer >= m_fTimeToDisplayString)
		m_bDisplayingString = false;
	// The switch is tested after the timer has advanced, so a text's time also runs out while
	// texts are disabled.
	if (s_bEnableMessages)
		Kelvo_DebugMessageTrigger_Messages::Add(kfX, kfY + kfLineHeight * f32(m_uDisplayOffset),
												Kelvo_DebugMessageTrigger_Messages::ColourWord(m_fR, m_fG, m_fB),
												m_xStringToDisplay.Buffer);
}

void Kelvo_ServerEntity_DebugMessageTrigger::AddConsoleCommands()
{
	Kelvo_CommandConsole::AddCmd(u"DebugMessageTriggerEnable", ConsoleCmd_DebugMessageTriggerEnable,
								 Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
}

bool Kelvo_ServerEntity_DebugMessageTrigger::ConsoleCmd_DebugMessageTriggerEnable(bool bEnable, bool bNoParameter,
																				   bool bHelp)
{
	return RunEnableCommand(s_bEnableMessages, bEnable, bNoParameter, bHelp,
							"Sets whether debug message trigger text should be displayed",
							"Syntax: DebugMessageTriggerEnable <true | false>", u"Debug Message Trigger: %ls.");
}

bool Kelvo_ServerEntity_DebugMessageTrigger::RunEnableCommand(bool& rbSwitch, bool bEnable, bool bNoParameter,
															  bool bHelp, const char* szDescription,
															  const char* szSyntax, const char16_t* wszStateFormat)
{
	if (bHelp)
	{
		Kelvo_CommandConsole::Printf("%s", szDescription);
		Kelvo_CommandConsole::Printf("%s", szSyntax);
		return true;
	}
	// Without a value the switch is left alone and the command only reports its state.
	if (!bNoParameter)
		rbSwitch = bEnable;
	Kelvo_CommandConsole::Printf(wszStateFormat, rbSwitch ? u"enabled" : u"disabled");
	return true;
}
