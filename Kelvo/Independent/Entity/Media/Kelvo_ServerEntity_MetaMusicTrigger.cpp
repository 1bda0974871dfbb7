/*
 * Turns one trigger into up to two client messages for the interactive music: a play or a restart,
 * then a change of state. OnTrigger picks the senders and their order from the flag word and the
 * track. Each sender builds its own message, gives up quietly when none could be created, and
 * sends it under this entity's GUID. The constructor and FillInChunkBuffer handle the same three
 * words after the activatable head, so their order must stay the same in both.
 */
#include "Kelvo/Independent/Entity/Media/Kelvo_ServerEntity_MetaMusicTrigger.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Entity/Media/Kelvo_MediaMessages.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Sound/Kelvo_MetaMusic_System.h"
#include "Kelvo/Independent/Sound/Kelvo_MsgData_Media.h"

namespace
{
Kelvo_Entity_Server* CreateMetaMusicTrigger(Kelvo_Entity_ChunkData& rxData)
{
	return new Kelvo_ServerEntity_MetaMusicTrigger(rxData.GetGuid(), rxData.Cursor());
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_MetaMusicTrigger::CLASSIFICATION,
							  CreateMetaMusicTrigger);

Kelvo_ServerEntity_MetaMusicTrigger::Kelvo_ServerEntity_MetaMusicTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
	: Kelvo_ServerEntity_Activatable(uGuid, rxCursor)
{
	Classification = CLASSIFICATION;
	// The value is dropped, but the read has to stay: it moves the cursor past the version and
	// onto the track.
	rxCursor.ReadS32();
	m_uTrackID = rxCursor.ReadU32();
	m_uFlags = rxCursor.ReadU32();
}

// Play and restart exclude each other, play winning; a play of track 0 (stop) sends nothing after it.
void Kelvo_ServerEntity_MetaMusicTrigger::OnTrigger()
{
	// The flag is bit 0, so the masked value is already 0 or 1. A flag above bit 7 would be lost
	// in the cast to a byte.
	const u8 ucHigh = u8(m_uFlags & kuFlagHighPriority);
	if (m_uFlags & kuFlagPlay)
	{
		SendPlay(ucHigh);
		if (m_uTrackID == 0)
			return;
	}
	else if (m_uFlags & kuFlagRestart)
		SendRestart(ucHigh);
	if (!(m_uFlags & (kuFlagAmbient | kuFlagTension | kuFlagAction)))
		return;
	// Flags 0x1D hold play, tension, action and high priority: for a track other than 0 the play
	// goes out first, then a change to tension, both with a priority byte of 1.
	const Kelvo_MetaMusicState eState = (m_uFlags & kuFlagAmbient)	 ? KELVO_METAMUSIC_AMBIENT
										: (m_uFlags & kuFlagTension) ? KELVO_METAMUSIC_TENSION
																	 : KELVO_METAMUSIC_ACTION;
	SendChangeState(u8(eState), ucHigh);
}

void Kelvo_ServerEntity_MetaMusicTrigger::SendPlay(u8 ucHighPriority) const
{
	Kelvo_Message* pxMsg = Kelvo_MediaMessages::Create(Kelvo_MetaMusic_System::MSG_PLAY, sizeof(Kelvo_MsgData_MetaMusic_Play));
	if (!pxMsg)
		return;
	auto* pxData = pxMsg->GetPayloadToFill<Kelvo_MsgData_MetaMusic_Play>();
	pxData->m_uTrackID = m_uTrackID;
	pxData->m_ucHighPriority = ucHighPriority;
	Kelvo_MediaMessages::SendToClients(pxMsg, Guid);
}

void Kelvo_ServerEntity_MetaMusicTrigger::SendRestart(u8 ucHighPriority) const
{
	Kelvo_Message* pxMsg =
		Kelvo_MediaMessages::Create(Kelvo_MetaMusic_System::MSG_RESTART, sizeof(Kelvo_MsgData_MetaMusic_Restart));
	if (!pxMsg)
		return;
	pxMsg->GetPayloadToFill<Kelvo_MsgData_MetaMusic_Restart>()->m_ucHighPriority = ucHighPriority;
	Kelvo_MediaMessages::SendToClients(pxMsg, Guid);
}

void Kelvo_ServerEntity_MetaMusicTrigger::SendChangeState(u8 ucState, u8 ucHighPriority) const
{
	Kelvo_Message* pxMsg =
		Kelvo_MediaMessages::Create(Kelvo_MetaMusic_System::MSG_CHANGE_STATE, sizeof(Kelvo_MsgData_MetaMusic_ChangeState));
	if (!pxMsg)
		return;
	auto* pxData = pxMsg->GetPayloadToFill<Kelvo_MsgData_MetaMusic_ChangeState>();
	pxData->m_ucState = ucState;
	pxData->m_ucHighPriority = ucHighPriority;
	Kelvo_MediaMessages::SendToClients(pxMsg, Guid);
}

u32 Kelvo_ServerEntity_MetaMusicTrigger::GetChunkBufferSize()
{
	return Kelvo_ServerEntity_Activatable::GetChunkBufferSize() + kuPartSize;
}

void Kelvo_ServerEntity_MetaMusicTrigger::FillInChunkBuffer(char*& rpcCursor)
{
	// The base goes first because it moves the cursor past its own part; the offsets below count
	// from where it stops.
	Kelvo_ServerEntity_Activatable::FillInChunkBuffer(rpcCursor);
	Kelvo_Endian::Store<s32>(rpcCursor, 0);
	Kelvo_Endian::Store<u32>(rpcCursor + 4, m_uTrackID);
	Kelvo_Endian::Store<u32>(rpcCursor + 8, m_uFlags);
	rpcCursor += kuPartSize;
}
