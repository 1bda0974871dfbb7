/*
 * Keeps an entity's active flag and turns messages into the operations that derived classes
 * override. HandleMessage calls the operation for a change of state and then sets the flag;
 * trigger and untrigger get through only while the entity is active. The chunk readers and writers
 * carry the same flag around the base entity's data, and reading it from a stream runs the
 * operations too.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Activatable.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"

Kelvo_ServerEntity_Activatable::Kelvo_ServerEntity_Activatable(u32 uGuid) : Kelvo_Entity_Server(uGuid)
{
	SetNeverUpdates(false);
	SetNeverUpdateClient();
}

Kelvo_ServerEntity_Activatable::Kelvo_ServerEntity_Activatable(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
	: Kelvo_Entity_Server(uGuid)
{
	ParseChunkBuffer(rxCursor, &m_bActive, this);
	SetNeverUpdates(!m_bActive);
	SetNeverUpdateClient();
}

void Kelvo_ServerEntity_Activatable::ParseChunkBuffer(Kelvo_BE_Cursor& rxCursor, bool* pbActive,
													  Kelvo_Entity_Server* pxEntity)
{
	const size_t uStart = rxCursor.Offset();
	const s32 iVersion = rxCursor.ReadS32();
	// A leading 1 is not taken as a head of this class: the cursor goes back so that the next
	// reader sees that word again, and the active flag is left alone.
	if (iVersion == 1)
	{
		rxCursor.Seek(uStart);
		return;
	}
	// Version 2 holds the flag alone; from 3 on the base entity's data stands before it. Without
	// an entity that data is skipped, so the cursor still ends up behind the head.
	if (iVersion >= 3)
	{
		if (pxEntity)
			pxEntity->Kelvo_Entity_Server::InitialiseFromChunkBuffer(rxCursor);
		else
			Kelvo_Entity_Server::SkipDataInChunkBuffer(rxCursor);
	}
	if (iVersion >= 2)
	{
		const bool bActive = rxCursor.ReadU32() != 0;
		if (pbActive)
			*pbActive = bActive;
	}
}

void Kelvo_ServerEntity_Activatable::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	ParseChunkBuffer(rxCursor, &m_bActive, this);
	SetNeverUpdates(!m_bActive);
}

void Kelvo_ServerEntity_Activatable::FireBlock(u16 usBlock) const
{
	if (usBlock != Kelvo_StaticMessage_Handler::NO_BLOCK)
		Kelvo_StaticMessage_System::s_xHandler.SendMessages(usBlock, GetGuid(), 0.0f);
}

bool Kelvo_ServerEntity_Activatable::HandleMessage(const Kelvo_Message* pxMsg)
{
	// Once destruction is pending, messages are reported as handled but do nothing, so a second
	// destroy message does not run OnDestruction again.
	if (IsReadyToBeDestroyed())
		return true;
	if (!pxMsg)
		return false;
	switch (pxMsg->GetMsgID())
	{
	case MSG_ACTIVATE:
		if (!m_bActive)
		{
			OnActivation();
			// Set here as well as in the base OnActivation, so an override that does not call the
			// base still leaves the entity active.
			SetActive(true);
		}
		return true;
	case MSG_DEACTIVATE:
		if (m_bActive)
		{
			OnDeactivation();
			SetActive(false);
		}
		return true;
	case MSG_TRIGGER:
		if (m_bActive)
			OnTrigger();
		return true;
	case MSG_UNTRIGGER:
		if (m_bActive)
			OnUnTrigger();
		return true;
	case MSG_DESTROY:
		// Unlike trigger and untrigger, destruction does not depend on the active flag.
		OnDestruction();
		SetActive(false);
		return true;
	default:
		return false;
	}
}

void Kelvo_ServerEntity_Activatable::OnActivation() { SetActive(true); }

void Kelvo_ServerEntity_Activatable::OnDeactivation() { SetActive(false); }

void Kelvo_ServerEntity_Activatable::OnDestruction()
{
	SetAsDestroyed();
	SetActive(false);
}

u32 Kelvo_ServerEntity_Activatable::GetChunkBufferSize() { return Kelvo_Entity_Server::GetChunkBufferSize() + kuHeadSize; }

// Writes 4 bytes of version before the base data and 4 of flag after it; GetChunkBufferSize has to
// allow for both through kuHeadSize.
void Kelvo_ServerEntity_Activatable::FillInChunkBuffer(char*& rpcCursor)
{
	Kelvo_Endian::Store<s32>(rpcCursor, kiHeadVersion);
	rpcCursor += 4;
	Kelvo_Entity_Server::FillInChunkBuffer(rpcCursor);
	Kelvo_Endian::Store<u32>(rpcCursor, m_bActive ? 1 : 0);
	rpcCursor += 4;
}

void Kelvo_ServerEntity_Activatable::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kiHeadVersion;
	Kelvo_Entity_Server::WriteToChunkStream(rxStream);
	rxStream << u32(m_bActive ? 1 : 0);
}

// A change of state calls its operation, so that a trigger fires the block the change calls for.
void Kelvo_ServerEntity_Activatable::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	s32 iVersion = 0;
	u32 uActive = 0;
	rxStream >> iVersion;
	Kelvo_Entity_Server::ReadFromChunkStream(rxStream);
	rxStream >> uActive;
	// After a failed read the entity keeps its state and no operation is called.
	if (rxStream.HasReadFailed())
		return;
	const bool bActive = uActive != 0;
	if (!m_bActive && bActive)
		OnActivation();
	else if (m_bActive && !bActive)
		OnDeactivation();
	SetActive(bActive);
}
