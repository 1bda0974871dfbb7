/*
 * Keeps the client's record of one objective: its number and text ID come from the chunk, its
 * result from the complete and failed messages. The state leaves INCOMPLETE at most once through
 * these messages, so the first result accepted is final.
 */
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ClientEntity_Objective.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_Objective.h"

Kelvo_Hashed_List<Vand_ClientEntity_Objective> Vand_ClientEntity_Objective::s_xList(Vand_ClientEntity_Objective::kuHashSize);

namespace
{
Kelvo_Entity_Client* CreateObjective(Kelvo_Entity_ChunkData& rxData) { return Vand_ClientEntity_Objective::CreateFromChunkBuffer(rxData); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectClientCreators, Vand_ClientEntity_Objective::CLASSIFICATION, CreateObjective);

Vand_ClientEntity_Objective::Vand_ClientEntity_Objective(u32 uGuid) : Kelvo_ClientEntity_Trigger(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ClientEntity_Objective::~Vand_ClientEntity_Objective() { s_xList.Remove(this); }

Kelvo_Entity_Client* Vand_ClientEntity_Objective::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxObjective = new Vand_ClientEntity_Objective(rxData.GetGuid());
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rxData.Cursor());
	pxObjective->ReadFromChunkStream(xStream);
	// Copies the stream's failure to the cursor, where the caller can see it; the objective is
	// returned in both cases.
	if (xStream.HasReadFailed())
		rxData.Cursor().Fail();
	return pxObjective;
}

void Vand_ClientEntity_Objective::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	u32 uVersion = 0;
	rxStream >> uVersion;
	Kelvo_ClientEntity_Trigger::ReadFromChunkStream(rxStream);
	rxStream >> m_iObjectiveNumber;
	// Version 0 records end with the objective number, so the text ID keeps its initial value for
	// them.
	if (uVersion >= 1)
		rxStream >> m_uTextID;
}

bool Vand_ClientEntity_Objective::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	const u16 usMsgID = pxMsg->GetMsgID();
	// Other messages are answered with false here and are not handed to the client trigger's
	// handler.
	if (usMsgID != Vand_ServerEntity_Objective::MSG_COMPLETE && usMsgID != Vand_ServerEntity_Objective::MSG_FAILED)
		return false;
	// A result that arrives while the objective is inactive, or after one has been taken, changes
	// nothing but still counts as handled. A failed message after a complete one leaves the state
	// at COMPLETE.
	if (IsActive() && m_eState == INCOMPLETE)
		m_eState = usMsgID == Vand_ServerEntity_Objective::MSG_COMPLETE ? COMPLETE : FAILED;
	return true;
}
