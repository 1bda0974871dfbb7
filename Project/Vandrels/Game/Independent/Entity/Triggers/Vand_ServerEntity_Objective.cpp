/*
 * Loads and saves an objective's number and text id on the server and relays its messages to the
 * client entity with the same GUID. The registered factory builds the object, reads its record
 * through the stream reader and switches its updates off, leaving HandleMessage as its working
 * part.
 */
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_Objective.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

Kelvo_Hashed_List<Vand_ServerEntity_Objective> Vand_ServerEntity_Objective::s_xList(Vand_ServerEntity_Objective::kuHashSize);

namespace
{
Kelvo_Entity_Server* CreateObjective(Kelvo_Entity_ChunkData& rxData) { return Vand_ServerEntity_Objective::CreateFromChunkBuffer(rxData); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_Objective::CLASSIFICATION, CreateObjective);

Vand_ServerEntity_Objective::Vand_ServerEntity_Objective(u32 uGuid) : Kelvo_ServerEntity_Trigger(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ServerEntity_Objective::~Vand_ServerEntity_Objective() { s_xList.Remove(this); }

Kelvo_Entity_Server* Vand_ServerEntity_Objective::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxObjective = new Vand_ServerEntity_Objective(rxData.GetGuid());
	pxObjective->InitialiseFromChunkBuffer(rxData.Cursor());
	// Nothing here needs a frame update, since the relay runs when a message arrives.
	pxObjective->SetNeverUpdates(true);
	pxObjective->SetNeverUpdateClient();
	return pxObjective;
}

void Vand_ServerEntity_Objective::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rxCursor);
	ReadFromChunkStream(xStream);
	// A record cut short marks only the stream, so the failure is passed on to the level's cursor.
	if (xStream.HasReadFailed())
		rxCursor.Fail();
}

void Vand_ServerEntity_Objective::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	u32 uVersion = 0;
	rxStream >> uVersion;
	Kelvo_ServerEntity_Trigger::ReadFromChunkStream(rxStream);
	rxStream >> m_iObjectiveNumber;
	// Older records end after the number; reading on would take a word that is not theirs.
	// m_uTextID then keeps its value.
	if (uVersion >= 1)
		rxStream >> m_uTextID;
}

void Vand_ServerEntity_Objective::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kuVersion;
	Kelvo_ServerEntity_Trigger::WriteToChunkStream(rxStream);
	// The order must match ReadFromChunkStream, and the text id relies on kuVersion being at least
	// 1 to be read back.
	rxStream << m_iObjectiveNumber << m_uTextID;
}

// The objective's state lives on the client; the server passes the messages that concern it along.
bool Vand_ServerEntity_Objective::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (pxMsg)
	{
		switch (pxMsg->GetMsgID())
		{
		case MSG_ACTIVATE:
		case MSG_DEACTIVATE:
		case MSG_COMPLETE:
		case MSG_FAILED:
			// Returning here keeps these four messages from the base handler, so activation is
			// passed on without being acted on by the server's trigger code. Other messages, and a
			// null pointer, go to the base.
			Kelvo_Network::Forward(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY, GetGuid(), false);
			return true;
		default:
			break;
		}
	}
	return Kelvo_ServerEntity_Trigger::HandleMessage(pxMsg);
}
