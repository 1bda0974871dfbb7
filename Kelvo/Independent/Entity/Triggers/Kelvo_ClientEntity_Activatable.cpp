/*
 * Keeps the client's active flag in line with the server's messages and passes triggers on to the
 * virtual handlers of derived classes. The flag is first set from chunk data or a stream, without
 * calling a handler, and later switched by HandleMessage.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_Activatable.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Activatable.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"

typedef Kelvo_ServerEntity_Activatable SA;

Kelvo_ClientEntity_Activatable::Kelvo_ClientEntity_Activatable(u32 uGuid) : Kelvo_Entity_Client(uGuid) {}

Kelvo_ClientEntity_Activatable::Kelvo_ClientEntity_Activatable(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
	: Kelvo_Entity_Client(uGuid)
{
	// From this version on the common head lies between the version and the active word, and must
	// be skipped for the right word to be read.
	if (rxCursor.ReadS32() >= SA::kiHeadVersion)
		Kelvo_Entity_Server::SkipDataInChunkBuffer(rxCursor);
	m_bActive = rxCursor.ReadU32() != 0;
}

void Kelvo_ClientEntity_Activatable::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	s32 iVersion = 0;
	u32 uActive = 0;
	rxStream >> iVersion;
	if (iVersion >= SA::kiHeadVersion)
		Kelvo_Entity_Server::SkipDataInChunkStream(rxStream);
	rxStream >> uActive;
	m_bActive = uActive != 0;
}

bool Kelvo_ClientEntity_Activatable::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (IsReadyToBeDestroyed())
		return true;
	if (!pxMsg)
		return false;
	switch (pxMsg->GetMsgID())
	{
	case SA::MSG_ACTIVATE:
		if (!m_bActive)
		{
			// The handler runs before the flag changes, so IsActive still answers false inside it.
			OnActivation();
			m_bActive = true;
		}
		return true;
	case SA::MSG_DEACTIVATE:
		if (m_bActive)
		{
			OnDeactivation();
			m_bActive = false;
		}
		return true;
	case SA::MSG_TRIGGER:
		if (m_bActive)
			OnTrigger();
		return true;
	case SA::MSG_UNTRIGGER:
		if (m_bActive)
			OnUnTrigger();
		return true;
	case SA::MSG_DESTROY:
		// Destruction ignores the active flag. The object is still written to afterwards, so an
		// override must not delete it.
		OnDestruction();
		m_bActive = false;
		return true;
	default:
		return false;
	}
}
