/*
 * Reads a music track with its fade, looping and volume from level data and, when triggered, packs
 * them into a single play message for the clients. Fields that older data lacks keep the defaults
 * of their declarations. Saving writes the newest form, whichever version was read.
 */
#include "Kelvo/Independent/Entity/Media/Kelvo_ServerEntity_MusicTrigger.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Entity/Media/Kelvo_MediaMessages.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network_MsgData.h"

namespace
{
Kelvo_Entity_Server* CreateMusicTrigger(Kelvo_Entity_ChunkData& rxData)
{
	return new Kelvo_ServerEntity_MusicTrigger(rxData.GetGuid(), rxData.Cursor());
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_MusicTrigger::CLASSIFICATION,
							  CreateMusicTrigger);

Kelvo_ServerEntity_MusicTrigger::Kelvo_ServerEntity_MusicTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
	: Kelvo_ServerEntity_Activatable(uGuid, rxCursor)
{
	Classification = CLASSIFICATION;
	const s32 iVersion = rxCursor.ReadS32();
	m_iMusicTrack = rxCursor.ReadS32();
	m_fFadeTime = rxCursor.ReadF32();
	// Version 0 data ends after 12 bytes and version 1 data after 16. Reading a field the version
	// lacks would take bytes that belong to whatever follows.
	if (iVersion >= 1)
		m_uFlags = rxCursor.ReadU32();
	if (iVersion >= 2)
		m_fVolume = rxCursor.ReadF32();
}

u8 Kelvo_ServerEntity_MusicTrigger::VolumeByte(f32 fVolume)
{
	const f32 fScaled = 128.0f * fVolume;
	// The test is negated because a NaN fails every ordered comparison; written as a test for 0 or
	// less, it would let the NaN through to the cast.
	if (!(fScaled > 0.0f))
		return 0;
	if (fScaled >= 255.0f)
		return 255;
	// A volume of 0.3 gives 38.4, then 38.9, cut to 38. Values just below 255 end under 255.5, so
	// the result still fits the byte.
	return u8(fScaled + 0.5f);
}

void Kelvo_ServerEntity_MusicTrigger::OnTrigger()
{
	Kelvo_Message* pxMsg = Kelvo_MediaMessages::Create(MSG_MUSIC_PLAY, sizeof(Kelvo_MsgData_MusicSystem_Play));
	if (!pxMsg)
		return;
	auto* pxData = pxMsg->GetPayloadToFill<Kelvo_MsgData_MusicSystem_Play>();
	pxData->m_fFadeTime = m_fFadeTime;
	pxData->m_ucMusicTrack = u8(m_iMusicTrack);
	pxData->m_ucLooping = u8(m_uFlags & kuFlagLooping);
	pxData->m_ucVolume = VolumeByte(m_fVolume);
	Kelvo_MediaMessages::SendToClients(pxMsg, Guid);
}

u32 Kelvo_ServerEntity_MusicTrigger::GetChunkBufferSize() { return Kelvo_ServerEntity_Activatable::GetChunkBufferSize() + kuPartSize; }

void Kelvo_ServerEntity_MusicTrigger::FillInChunkBuffer(char*& rpcCursor)
{
	Kelvo_ServerEntity_Activatable::FillInChunkBuffer(rpcCursor);
	Kelvo_Endian::Store<s32>(rpcCursor, kiVersion);
	Kelvo_Endian::Store<s32>(rpcCursor + 4, m_iMusicTrack);
	Kelvo_Endian::Store<f32>(rpcCursor + 8, m_fFadeTime);
	Kelvo_Endian::Store<u32>(rpcCursor + 12, m_uFlags);
	Kelvo_Endian::Store<f32>(rpcCursor + 16, m_fVolume);
	rpcCursor += kuPartSize;
}
