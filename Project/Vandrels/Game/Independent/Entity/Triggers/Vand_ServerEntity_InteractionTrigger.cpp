/*
 * Arms level triggers when a game interaction is reported and lets the engine's poll collect the
 * result. Trigger walks the registry that constructor and destructor maintain and sets
 * m_bTriggered on active triggers with a matching interaction; IsTriggered reads and clears it.
 * ClientTrigger only sends the interaction to the server. Level loading and streams share
 * ReadFromChunkStream, which refuses an interaction outside the enum.
 */
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Network/Vand_MsgData.h"

Kelvo_Hashed_List<Vand_ServerEntity_InteractionTrigger> Vand_ServerEntity_InteractionTrigger::s_xList(
	Vand_ServerEntity_InteractionTrigger::kuHashSize);

namespace
{
Kelvo_Entity_Server* CreateInteractionTrigger(Kelvo_Entity_ChunkData& rxData)
{
	return Vand_ServerEntity_InteractionTrigger::CreateFromChunkBuffer(rxData);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_InteractionTrigger::CLASSIFICATION,
							  CreateInteractionTrigger);

Vand_ServerEntity_InteractionTrigger::Vand_ServerEntity_InteractionTrigger(u32 uGuid, VAND_INTERACTION eInteraction)
	: Kelvo_ServerEntity_Trigger(uGuid), m_eInteraction(eInteraction)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ServerEntity_InteractionTrigger::~Vand_ServerEntity_InteractionTrigger() { s_xList.Remove(this); }

Kelvo_Entity_Server* Vand_ServerEntity_InteractionTrigger::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxTrigger = new Vand_ServerEntity_InteractionTrigger(rxData.GetGuid());
	pxTrigger->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxTrigger;
}

void Vand_ServerEntity_InteractionTrigger::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	// The stream wraps the level's cursor so one reader serves both formats. Its failure has to be
	// copied to the cursor by hand, since that is where the record's refusal is signalled.
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rxCursor);
	ReadFromChunkStream(xStream);
	if (xStream.HasReadFailed())
		rxCursor.Fail();
}

// An interaction no report can name would leave the trigger waiting forever: the stream is failed so
// that the record is refused.
void Vand_ServerEntity_InteractionTrigger::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	u32 uVersion = 0;
	rxStream >> uVersion;
	Kelvo_ServerEntity_Trigger::ReadFromChunkStream(rxStream);
	u32 uInteraction = 0;
	rxStream >> uInteraction;
	// A short record leaves here before the range check, with m_eInteraction unchanged.
	if (rxStream.HasReadFailed())
		return;
	// Checked as a plain number before the cast: 78 passes, 79 fails the stream.
	if (uInteraction >= VAND_NUM_INTERACTIONS)
	{
		rxStream.MarkReadFailed();
		return;
	}
	m_eInteraction = VAND_INTERACTION(uInteraction);
}

void Vand_ServerEntity_InteractionTrigger::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kuChunkVersion;
	Kelvo_ServerEntity_Trigger::WriteToChunkStream(rxStream);
	rxStream << u32(m_eInteraction);
}

bool Vand_ServerEntity_InteractionTrigger::IsTriggered()
{
	// Copied before clearing, so the poll consumes the arming. Several reports between two polls
	// leave one flag set and give a single true.
	const bool bTriggered = m_bTriggered;
	m_bTriggered = false;
	return bTriggered;
}

// The walk holds the registry's iteration count, so a trigger destroyed meanwhile is freed after it.
void Vand_ServerEntity_InteractionTrigger::Trigger(VAND_INTERACTION eInteraction)
{
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_InteractionTrigger> xIt(s_xList); !xIt.Done(); xIt.Next())
	{
		Vand_ServerEntity_InteractionTrigger* pxTrigger = xIt.GetCurrent();
		// A report is not remembered for an inactive trigger: one activated afterwards has to wait
		// for the next report.
		if (pxTrigger->IsActive() && pxTrigger->m_eInteraction == eInteraction)
			pxTrigger->m_bTriggered = true;
	}
}

void Vand_ServerEntity_InteractionTrigger::ClientTrigger(VAND_INTERACTION eInteraction)
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(kusMsgID, sizeof(Vand_MsgData_Word), 0, nullptr);
	if (!pxMsg)
		return;
	// The payload is the enum value as one 32-bit word, and must be filled before Send hands the
	// message over.
	pxMsg->GetPayloadToFill<Vand_MsgData_Word>()->m_uValue = u32(eInteraction);
	pxMsg->SetToGuid(Kelvo_Network::TO_SERVER);
	Kelvo_Network::Send(pxMsg, true, true);
}
