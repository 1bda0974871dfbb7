/*
 * Registers a creator for classification 40 and reuses the volume trigger's data layout with one
 * trailing word. Switching it on or off sends a message to the client twin and does nothing else
 * here.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_ClientVolumeTrigger.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

namespace
{
Kelvo_Entity_Server* CreateServerClientVolumeTrigger(Kelvo_Entity_ChunkData& rxData)
{
	return new Kelvo_ServerEntity_ClientVolumeTrigger(rxData.GetGuid(), rxData.Cursor());
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_ClientVolumeTrigger::CLASSIFICATION,
							  CreateServerClientVolumeTrigger);

Kelvo_ServerEntity_ClientVolumeTrigger::Kelvo_ServerEntity_ClientVolumeTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
	: Kelvo_ServerEntity_AdvancedVolumeTrigger(uGuid, rxCursor)
{
	// Replaces the classification 20 set by the base constructor, and must be in place before a
	// message is created with it.
	Classification = CLASSIFICATION;
	rxCursor.Skip(kuExtraSize);
}

void Kelvo_ServerEntity_ClientVolumeTrigger::OnActivation()
{
	// The base version is not called, so no activation block fires, and m_bActive is left to the
	// message handling.
	Send(Kelvo_Network::CreateMessage(MSG_ACTIVATE, 0, Classification, nullptr), Kelvo_Network::TO_CLIENT_ENTITY);
}

void Kelvo_ServerEntity_ClientVolumeTrigger::OnDeactivation()
{
	Send(Kelvo_Network::CreateMessage(MSG_DEACTIVATE, 0, Classification, nullptr), Kelvo_Network::TO_CLIENT_ENTITY);
}

u32 Kelvo_ServerEntity_ClientVolumeTrigger::GetChunkBufferSize()
{
	return Kelvo_ServerEntity_AdvancedVolumeTrigger::GetChunkBufferSize() + kuExtraSize;
}

void Kelvo_ServerEntity_ClientVolumeTrigger::FillInChunkBuffer(char*& rpcCursor)
{
	Kelvo_ServerEntity_AdvancedVolumeTrigger::FillInChunkBuffer(rpcCursor);
	// Fills the kuExtraSize bytes that the constructor skips.
	Kelvo_Endian::Store<u32>(rpcCursor, 0);
	rpcCursor += 4;
}
