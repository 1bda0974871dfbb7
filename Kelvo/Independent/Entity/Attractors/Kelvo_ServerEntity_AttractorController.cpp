/*
 * Loads a list of attractor identifiers from a chunk record and, when told to switch, sends the
 * whole list to the clients in one message. The registered creator builds the entity and fills it
 * from its stream in one step. Saving and sending walk the array by the stored count, so the two
 * must change together.
 */
#include "Kelvo/Independent/Entity/Attractors/Kelvo_ServerEntity_AttractorController.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Entity/Locations/Kelvo_ServerEntity_Node.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

namespace
{
Kelvo_Entity_Server* CreateAttractorController(Kelvo_Entity_ChunkData& rxData)
{
	return Kelvo_ServerEntity_AttractorController::Create(rxData.GetGuid(), rxData.Stream());
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_AttractorController::CLASSIFICATION,
							  CreateAttractorController);

Kelvo_ServerEntity_AttractorController::Kelvo_ServerEntity_AttractorController(u32 uGuid) : Kelvo_Entity_Server(uGuid)
{
	Classification = CLASSIFICATION;
	SetNeverUpdateClient();
	SetNeverUpdates(true);
}

Kelvo_ServerEntity_AttractorController* Kelvo_ServerEntity_AttractorController::Create(u32 uGuid, Kelvo_Chunk_Stream& rxStream)
{
	Kelvo_ServerEntity_AttractorController* pxController = new Kelvo_ServerEntity_AttractorController(uGuid);
	pxController->ReadFromChunkStream(rxStream);
	return pxController;
}

Kelvo_ServerEntity_AttractorController::~Kelvo_ServerEntity_AttractorController() { delete[] m_puCompiledAttractorIDs; }

// A second read replaces the identifiers of the first.
void Kelvo_ServerEntity_AttractorController::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	// The version is not checked, but it must be consumed so that the base class starts reading at
	// its own head.
	s32 iVersion = 0;
	rxStream >> iVersion;
	Kelvo_Entity_Server::ReadFromChunkStream(rxStream);
	u32 uToolsID = 0, uCount = 0;
	rxStream >> uToolsID >> uCount;
	// Checked before anything is replaced, so a bad count leaves the earlier list intact and never
	// reaches the allocation. A count of 3 needs 12 bytes.
	if (!Kelvo_ServerEntity_Node::Holds(rxStream, uCount, 4))
		return;
	delete[] m_puCompiledAttractorIDs;
	// Cleared before the return for a zero count, which would otherwise leave a pointer to freed
	// memory for the destructor to delete again.
	m_puCompiledAttractorIDs = nullptr;
	m_uToolsAttractorID = uToolsID;
	m_uNumCompiledAttractorIDs = uCount;
	if (uCount == 0)
		return;
	m_puCompiledAttractorIDs = new u32[uCount];
	for (u32 i = 0; i < uCount; ++i)
		rxStream >> m_puCompiledAttractorIDs[i];
}

void Kelvo_ServerEntity_AttractorController::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	// Fields go out in the order in which ReadFromChunkStream takes them.
	rxStream << s32(0);
	Kelvo_Entity_Server::WriteToChunkStream(rxStream);
	rxStream << m_uToolsAttractorID << m_uNumCompiledAttractorIDs;
	for (u32 i = 0; i < m_uNumCompiledAttractorIDs; ++i)
		rxStream << m_puCompiledAttractorIDs[i];
}

bool Kelvo_ServerEntity_AttractorController::HandleMessage(const Kelvo_Message* pxMsg)
{
	// Comes before the null check, so a destroyed entity returns true even for a null message.
	if (IsReadyToBeDestroyed())
		return true;
	if (!pxMsg)
		return false;
	if (pxMsg->GetMsgID() == 3)
	{
		// The first argument picks the bits to change, the second gives their new values: (1, 1)
		// sets bit 0 and (1, 0) clears it.
		SendAttractorFlagMessage(1, 1);
		return true;
	}
	if (pxMsg->GetMsgID() == 4)
	{
		SendAttractorFlagMessage(1, 0);
		return true;
	}
	return false;
}

void Kelvo_ServerEntity_AttractorController::SendAttractorFlagMessage(u32 uFlagsToSet, u32 uFlags) const
{
	if (m_uNumCompiledAttractorIDs == 0)
		return;
	// The identifiers follow the fixed head directly, 4 bytes each: three of them add 12 bytes.
	const u32 uSize = sizeof(Kelvo_Message_AttractorFlags) + 4 * m_uNumCompiledAttractorIDs;
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Kelvo_Attractor_System::MSG_ATTRACTOR_FLAGS, uSize, 0, nullptr);
	if (!pxMsg)
		return;
	Kelvo_Message_AttractorFlags* pxHead = pxMsg->GetPayloadToFill<Kelvo_Message_AttractorFlags>();
	pxHead->m_uFlagsToSet = uFlagsToSet;
	pxHead->m_uFlags = uFlags;
	pxHead->m_uNumAttractorIDs = m_uNumCompiledAttractorIDs;
	u8* pucIDs = static_cast<u8*>(pxMsg->GetData()) + sizeof(Kelvo_Message_AttractorFlags);
	for (u32 i = 0; i < m_uNumCompiledAttractorIDs; ++i)
		Kelvo_Endian::Store<u32>(pucIDs + 4 * i, m_puCompiledAttractorIDs[i]);
	pxMsg->To = Kelvo_Network::TO_ALL_CLIENTS;
	pxMsg->From = Guid;
	Kelvo_Network::Send(pxMsg, true, true);
}
