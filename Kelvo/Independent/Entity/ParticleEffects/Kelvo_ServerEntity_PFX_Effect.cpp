/*
 * Builds a particle-effect entity on the server from chunk data, switches it by message and writes
 * it back out. The registered factory runs the constructor, which reads the chunk first and then
 * reports the resulting state to the client twin. From then on HandleMessage changes the active
 * bit and the switch-on time, and both writers pack these through MakeRecord. The switch-on time
 * is held as a moment on the local scaled clock but stored as an elapsed time, so reading and
 * writing convert in opposite directions. Reader, writers and size method share one layout:
 * version word, base-class head, record, volume.
 */
#include "Kelvo/Independent/Entity/ParticleEffects/Kelvo_ServerEntity_PFX_Effect.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/ParticleEffects/Kelvo_Entity_PFX_Effect_ChunkData.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

namespace
{
Kelvo_Entity_Server* CreatePFXEffect(Kelvo_Entity_ChunkData& rxData)
{
	return new Kelvo_ServerEntity_PFX_Effect(rxData.GetGuid(), rxData.Cursor());
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_PFX_Effect::CLASSIFICATION,
							  CreatePFXEffect);

Kelvo_ServerEntity_PFX_Effect::Kelvo_ServerEntity_PFX_Effect(u32 uGuid, Kelvo_BE_Cursor& rxCursor) : Kelvo_Entity_Server(uGuid)
{
	// Set before the start-up message, which is created with this classification.
	Classification = CLASSIFICATION;
	ReadChunk(rxCursor);
	// A chunk the factory refuses makes no entity, which tells no twin anything.
	if (rxCursor.Ok())
		SendStartUpMessage();
	SetNeverUpdates(true);
}

void Kelvo_ServerEntity_PFX_Effect::ReadChunk(Kelvo_BE_Cursor& rxCursor)
{
	const u32 uVersion = rxCursor.ReadU32();
	// The current version has the base-class head between version word and record. For other
	// versions it is not read, since that would move the cursor past the start of the record.
	if (uVersion == Kelvo_Entity_PFX_Effect_ChunkData::kuChunkVersion)
		Kelvo_Entity_Server::InitialiseFromChunkBuffer(rxCursor);
	Kelvo_Entity_PFX_Effect_ChunkData xRecord;
	// A refused record leaves the header defaults: the flags are 0, so the effect counts as
	// inactive.
	if (!xRecord.ReadFromChunkBuffer(rxCursor, uVersion))
		return;
	m_xPosition = xRecord.m_xPosition;
	m_xOrientation = xRecord.GetOrientation();
	m_uEffectTemplateHash = xRecord.m_uEffectTemplateHash;
	m_xCollisionPosition = xRecord.m_xCollisionPosition;
	m_xCollisionDirection = xRecord.m_xCollisionDirection;
	m_fMinRetriggerTime = xRecord.m_fMinRetriggerTime;
	m_fMaxRetriggerTime = xRecord.m_fMaxRetriggerTime;
	m_uFlags = xRecord.m_uFlags;
	// Turns elapsed time back into a clock moment. With 5.0 saved and a clock of 2.0 this gives
	// -3.0, and GetTimeSinceLastActivateMessage then answers 2.0 - (-3.0) = 5.0, so a negative
	// moment is valid.
	m_fTimeOfLastActivateMessage = Kelvo_Timers::s_fLocalScaledTime - xRecord.m_fTimeSinceLastActivateMessage;
	m_xSourceVolume.ProcessFromChunkBuffer(rxCursor);
}

f32 Kelvo_ServerEntity_PFX_Effect::GetTimeSinceLastActivateMessage() const
{
	return Kelvo_Timers::s_fLocalScaledTime - m_fTimeOfLastActivateMessage;
}

void Kelvo_ServerEntity_PFX_Effect::SendStartUpMessage()
{
	Kelvo_Message* pxMsg = IsActive() ? Kelvo_Network::CreateMessage(MSG_START, sizeof(Kelvo_MsgData_PFX_Effect_Start),
																	 Classification, nullptr)
									  : Kelvo_Network::CreateMessage(MSG_DEACTIVATE, 0, Classification, nullptr);
	if (!pxMsg)
		return;
	if (IsActive())
		pxMsg->GetPayloadToFill<Kelvo_MsgData_PFX_Effect_Start>()->m_fTimeSinceLastActivateMessage =
			GetTimeSinceLastActivateMessage();
	pxMsg->UseGuaranteedDelivery();
	Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);
}

// Unlike the start-up message, a switch does not ask for guaranteed delivery.
void Kelvo_ServerEntity_PFX_Effect::SendSwitch(u16 usMsgID)
{
	if (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usMsgID, 0, Classification, nullptr))
		Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);
}

bool Kelvo_ServerEntity_PFX_Effect::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	switch (pxMsg->GetMsgID())
	{
	case MSG_DESTROY:
		SetThisAndClientsAsDestroyed();
		return true;
	case MSG_ACTIVATE:
		SendSwitch(MSG_ACTIVATE);
		// A repeated activate restarts the time as well, even when the bit is already set; a
		// deactivate leaves the time alone.
		m_fTimeOfLastActivateMessage = Kelvo_Timers::s_fLocalScaledTime;
		m_uFlags |= kuActive;
		return true;
	case MSG_DEACTIVATE:
		SendSwitch(MSG_DEACTIVATE);
		m_uFlags &= ~kuActive;
		return true;
	default:
		return false;
	}
}

u32 Kelvo_ServerEntity_PFX_Effect::GetChunkBufferSize()
{
	return Kelvo_Entity_Server::GetChunkBufferSize() + kuVersionAndRecordSize + m_xSourceVolume.GetChunkBufferSize();
}

Kelvo_Entity_PFX_Effect_ChunkData Kelvo_ServerEntity_PFX_Effect::MakeRecord() const
{
	Kelvo_Entity_PFX_Effect_ChunkData xRecord;
	xRecord.m_xPosition = m_xPosition;
	xRecord.SetOrientation(m_xOrientation);
	xRecord.m_uEffectTemplateHash = m_uEffectTemplateHash;
	xRecord.m_xCollisionPosition = m_xCollisionPosition;
	xRecord.m_xCollisionDirection = m_xCollisionDirection;
	xRecord.m_fTimeSinceLastActivateMessage = GetTimeSinceLastActivateMessage();
	xRecord.m_fMinRetriggerTime = m_fMinRetriggerTime;
	xRecord.m_fMaxRetriggerTime = m_fMaxRetriggerTime;
	xRecord.m_uFlags = m_uFlags;
	return xRecord;
}

void Kelvo_ServerEntity_PFX_Effect::FillInChunkBuffer(char*& rpcCursor)
{
	// The version word is written without moving the cursor, hence the step of 4 by hand.
	Kelvo_Endian::Store<u32>(rpcCursor, Kelvo_Entity_PFX_Effect_ChunkData::kuChunkVersion);
	rpcCursor += 4;
	Kelvo_Entity_Server::FillInChunkBuffer(rpcCursor);
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rpcCursor, Kelvo_Entity_PFX_Effect_ChunkData::kuSize);
	MakeRecord().Write(xStream);
	m_xSourceVolume.FillInChunkBuffer(rpcCursor);
}

void Kelvo_ServerEntity_PFX_Effect::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << Kelvo_Entity_PFX_Effect_ChunkData::kuChunkVersion;
	Kelvo_Entity_Server::WriteToChunkStream(rxStream);
	MakeRecord().Write(rxStream);
	m_xSourceVolume.WriteToChunkStream(rxStream);
}
