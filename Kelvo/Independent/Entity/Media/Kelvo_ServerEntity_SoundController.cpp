/*
 * Passes the switching and triggering of a server entity on to its client twin as messages without
 * payload. HandleMessage takes the trigger message itself and leaves other messages to the base
 * class. The constructor enters the entity in the shared list and the destructor takes it out, so
 * the list holds no entity that is gone.
 */
#include "Kelvo/Independent/Entity/Media/Kelvo_ServerEntity_SoundController.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

namespace
{
Kelvo_Entity_Server* CreateSoundController(Kelvo_Entity_ChunkData& rxData)
{
	return new Kelvo_ServerEntity_SoundController(rxData.GetGuid(), rxData.Cursor());
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_SoundController::CLASSIFICATION,
							  CreateSoundController);

Kelvo_Hashed_List<Kelvo_ServerEntity_SoundController> Kelvo_ServerEntity_SoundController::s_xList(kuHashSize);

Kelvo_ServerEntity_SoundController::Kelvo_ServerEntity_SoundController(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
	: Kelvo_ServerEntity_Activatable(uGuid, rxCursor)
{
	Classification = CLASSIFICATION;
	rxCursor.ReadS32();
	m_uPhononGuid = rxCursor.ReadU32();
	s_xList.Add(this);
}

Kelvo_ServerEntity_SoundController::~Kelvo_ServerEntity_SoundController() { s_xList.Remove(this); }

bool Kelvo_ServerEntity_SoundController::HandleMessage(const Kelvo_Message* pxMsg)
{
	// Tested before the pointer, so an entity about to be destroyed reports even a null message as
	// handled.
	if (IsReadyToBeDestroyed())
		return true;
	if (!pxMsg)
		return false;
	if (pxMsg->GetMsgID() != MSG_TRIGGER)
		return Kelvo_ServerEntity_Activatable::HandleMessage(pxMsg);
	// The entity is switched on before OnTrigger, so it is already active when message 5 goes out.
	if (!m_bActive)
		SetActive(true);
	OnTrigger();
	return true;
}

void Kelvo_ServerEntity_SoundController::SendToClient(u16 usMsgID) const
{
	// The message ID says everything here; the phonon's GUID is not sent along.
	Send(Kelvo_Network::CreateMessage(usMsgID, 0, 0, nullptr), Kelvo_Network::TO_CLIENT_ENTITY);
}

u32 Kelvo_ServerEntity_SoundController::GetChunkBufferSize() { return Kelvo_ServerEntity_Activatable::GetChunkBufferSize() + kuPartSize; }

void Kelvo_ServerEntity_SoundController::FillInChunkBuffer(char*& rpcCursor)
{
	Kelvo_ServerEntity_Activatable::FillInChunkBuffer(rpcCursor);
	Kelvo_Endian::Store<s32>(rpcCursor, 0);
	Kelvo_Endian::Store<u32>(rpcCursor + 4, m_uPhononGuid);
	rpcCursor += kuPartSize;
}
