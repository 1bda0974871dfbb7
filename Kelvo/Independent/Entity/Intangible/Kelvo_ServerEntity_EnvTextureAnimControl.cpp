/*
 * Holds which texture animation to drive and its sequence and speed, and passes them on to the
 * clients. The values come from the chunk buffer or from a message; the message handler then
 * requests an update, and MakeClientUpdateMessage packs the current values into the smaller
 * network form.
 */
#include "Kelvo/Independent/Entity/Intangible/Kelvo_ServerEntity_EnvTextureAnimControl.h"

#include <algorithm>
#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_TextureAnimation_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

namespace
{
Kelvo_Entity_Server* CreateEnvTextureAnimControl(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxControl = new Kelvo_ServerEntity_EnvTextureAnimControl(rxData.GetGuid());
	pxControl->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxControl;
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_EnvTextureAnimControl::CLASSIFICATION,
							  CreateEnvTextureAnimControl);

Kelvo_ServerEntity_EnvTextureAnimControl::Kelvo_ServerEntity_EnvTextureAnimControl(u32 uGuid) : Kelvo_Entity_Server(uGuid)
{
	Classification = CLASSIFICATION;
	SetAlwaysUpdateClient(false);
}

bool Kelvo_ServerEntity_EnvTextureAnimControl::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	if (pxMsg->GetMsgID() != MSG_TEXTURE_ANIMATION)
		return Kelvo_Entity_Server::HandleMessage(pxMsg);
	if (const auto* pxData = pxMsg->GetPayload<Kelvo_Message_TextureAnimation>())
	{
		const u32 uFlags = pxData->m_uFlags;
		// The two bits are independent: 0xC0000000 changes both values, and a word with neither
		// changes none but still requests an update.
		if (uFlags & Kelvo_Message_TextureAnimation::kuChangeSequence)
			m_uSequence = pxData->m_uSequence;
		if (uFlags & Kelvo_Message_TextureAnimation::kuChangeSpeed)
			m_fSpeed = pxData->m_fSpeed;
		RequestClientUpdate();
	}
	return true;
}

void Kelvo_ServerEntity_EnvTextureAnimControl::FillInChunkBuffer(char*& rpcCursor)
{
	Kelvo_Endian::Store<u32>(rpcCursor, kuVersion);
	rpcCursor += 4;
	Kelvo_Entity_Server::FillInChunkBuffer(rpcCursor);
	// These 12 bytes and the version word make up the 16 of kuPartSize, which GetChunkBufferSize
	// adds to the head.
	Kelvo_Endian::Store<u32>(rpcCursor, m_uAnimHash);
	Kelvo_Endian::Store<u32>(rpcCursor + 4, m_uSequence);
	Kelvo_Endian::Store<f32>(rpcCursor + 8, m_fSpeed);
	rpcCursor += 12;
}

void Kelvo_ServerEntity_EnvTextureAnimControl::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	const u32 uVersion = rxCursor.ReadU32();
	// A version 0 record has no head; its name hash comes straight after the version.
	if (uVersion >= 1)
		Kelvo_Entity_Server::InitialiseFromChunkBuffer(rxCursor);
	m_uAnimHash = rxCursor.ReadU32();
	m_uSequence = rxCursor.ReadU32();
	m_fSpeed = rxCursor.ReadF32();
}

s16 Kelvo_ServerEntity_EnvTextureAnimControl::SpeedInHundredths(f32 fSpeed)
{
	// Level data sets the speed: beyond +-327.67 it would not fit.
	const f32 fHundredths = std::roundf(100.0f * fSpeed);
	// Only a value that is not a number differs from itself. The clamp would let it through, and
	// converting it to an integer is undefined.
	if (!(fHundredths == fHundredths))
		return 0;
	// A speed of 0.125 gives 12.5 and so 13, -0.125 gives -13, and 400 gives 40000, held at 32767.
	return s16(std::clamp(fHundredths, -32768.0f, 32767.0f));
}

void Kelvo_ServerEntity_EnvTextureAnimControl::MakeClientUpdateMessage()
{
	// A zero hash means no animation is set, so the clients are told nothing.
	if (m_uAnimHash == 0)
		return;
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Kelvo_Message_EnvironmentTextureAnimation::kusMessageID,
														sizeof(Kelvo_Message_EnvironmentTextureAnimation), 0, nullptr);
	if (!pxMsg)
		return;
	auto& rxData = *pxMsg->GetPayloadToFill<Kelvo_Message_EnvironmentTextureAnimation>();
	rxData.m_uAnimHash = m_uAnimHash;
	rxData.m_sSpeed = SpeedInHundredths(m_fSpeed);
	// Only sequences up to 255 arrive unchanged; 258 arrives as 2.
	rxData.m_ucSequence = u8(m_uSequence & 0xFF);
	rxData.m_ucPadding = 0;
	pxMsg->SetToGuid(Kelvo_Network::TO_ALL_CLIENTS);
	pxMsg->SetFromGuid(GetGuid());
	Kelvo_Network::Send(pxMsg, true, true);
}
