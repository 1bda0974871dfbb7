/*
 * Turns being triggered into a request that clients play a dialogue event, and a finished report
 * into the trigger's own event messages. The constructor reads the hash, speaker mappings and
 * message block; OnTrigger copies them into a network message and WriteToChunkStream saves them.
 * The saved layout must match what the constructor reads, so those two have to change together.
 * The mapping list is made before the constructor's body runs and lasts until the destructor, so
 * its count can be asked for at any time.
 */
#include "Kelvo/Independent/Entity/Media/Kelvo_ServerEntity_DialogueTrigger.h"

#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Entity/Media/Kelvo_MediaMessages.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_CharacterMapping.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_System.h"
#include "Kelvo/Independent/Sound/Kelvo_MsgData_Media.h"

namespace
{
Kelvo_Entity_Server* CreateDialogueTrigger(Kelvo_Entity_ChunkData& rxData)
{
	return Kelvo_ServerEntity_DialogueTrigger::CreateFromChunkBuffer(rxData);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_DialogueTrigger::CLASSIFICATION,
							  CreateDialogueTrigger);

// A mapping count whose records the buffer does not hold fails the cursor before anything is made of it.
Kelvo_ServerEntity_DialogueTrigger::Kelvo_ServerEntity_DialogueTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
	: Kelvo_ServerEntity_Activatable(uGuid, rxCursor), m_pxMappings(new Kelvo_Dialogue_CharacterMappingList)
{
	Classification = CLASSIFICATION;
	const s32 iVersion = rxCursor.ReadS32();
	m_uEventHash = rxCursor.ReadU32();
	const u32 uCount = rxCursor.ReadU32();
	const u8* pucMappings = rxCursor.TakeArray(uCount, kuMappingSize);
	// A refused or zero count skips the copy and leaves the list as it was made.
	if (pucMappings && uCount)
	{
		m_pxMappings->m_xMappings.Allocate(uCount);
		for (u32 i = 0; i < uCount; ++i)
		{
			// Each record is eight bytes, the character hash at 0 and the speaker's GUID at 4, so
			// record 2 has its hash at byte 16 and its GUID at byte 20.
			m_pxMappings->m_xMappings[i].m_uCharacterHashID = Kelvo_Endian::Load<u32>(pucMappings + kuMappingSize * i);
			m_pxMappings->m_xMappings[i].m_uCharacterGuid = Kelvo_Endian::Load<u32>(pucMappings + kuMappingSize * i + 4);
		}
	}
	// Version 0 data ends after the mappings; the message block then keeps its default,
	// NO_MESSAGE_BLOCK.
	if (iVersion >= 1)
	{
		m_usMessageBlock = rxCursor.ReadU16();
		rxCursor.Skip(2);
	}
	// May be null. OnTrigger sends the hash and does not use this pointer.
	m_pxEvent = Kelvo_Dialogue_System::FindEvent(m_uEventHash);
}

Kelvo_ServerEntity_DialogueTrigger::~Kelvo_ServerEntity_DialogueTrigger() { delete m_pxMappings; }

Kelvo_ServerEntity_DialogueTrigger* Kelvo_ServerEntity_DialogueTrigger::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	return new Kelvo_ServerEntity_DialogueTrigger(rxData.GetGuid(), rxData.Cursor());
}

u32 Kelvo_ServerEntity_DialogueTrigger::GetNumberOfMappings() const { return m_pxMappings->m_xMappings.m_uArraySize; }

void Kelvo_ServerEntity_DialogueTrigger::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	Kelvo_ServerEntity_Activatable::WriteToChunkStream(rxStream);
	// The current version is written whatever version was read, so the message block and its
	// padding must always follow.
	rxStream << kiVersion << m_uEventHash << GetNumberOfMappings();
	for (u32 i = 0; i < GetNumberOfMappings(); ++i)
		rxStream << m_pxMappings->m_xMappings[i].m_uCharacterHashID << m_pxMappings->m_xMappings[i].m_uCharacterGuid;
	rxStream << m_usMessageBlock;
	// Matches the two bytes that the constructor skips after the 16-bit message block.
	rxStream.WritePadding(2, Kelvo_Chunk_Stream::s_ucPaddingValue);
}

bool Kelvo_ServerEntity_DialogueTrigger::HandleMessage(const Kelvo_Message* pxMsg)
{
	// A trigger waiting to be destroyed swallows every message, a finished report included, so it
	// fires nothing more.
	if (IsReadyToBeDestroyed())
		return true;
	if (!pxMsg || pxMsg->GetMsgID() != MSG_EVENT_FINISHED)
		return Kelvo_ServerEntity_Activatable::HandleMessage(pxMsg);
	SendMessagesForEvent(EVENT_DIALOGUE_FINISHED);
	return true;
}

// The request goes whether or not the event was found when the trigger was made.
void Kelvo_ServerEntity_DialogueTrigger::OnTrigger()
{
	const u32 uCount = GetNumberOfMappings();
	// The payload is one header followed directly by uCount mappings. The size, the header's count
	// and the copy loop all use the same uCount; if they differed, the loop could write past the
	// payload or leave clients reading zeroed mappings.
	const u32 uSize = sizeof(Kelvo_DialogueTrigger_MessageHeader) + uCount * sizeof(Kelvo_DialogueTrigger_MessageMapping);
	Kelvo_Message* pxMsg = Kelvo_MediaMessages::Create(Kelvo_Dialogue_System::MSG_PLAY_EVENT, uSize);
	if (!pxMsg)
		return;
	auto* pxHeader = pxMsg->GetPayloadToFill<Kelvo_DialogueTrigger_MessageHeader>();
	pxHeader->m_uEventID = m_uEventHash;
	pxHeader->m_uNumMappings = uCount;
	pxHeader->m_usMessageBlock = m_usMessageBlock;
	// The first mapping starts right behind the header, so any change to the header's size moves
	// the mappings for whoever reads the message.
	auto* pxMappings = reinterpret_cast<Kelvo_DialogueTrigger_MessageMapping*>(pxHeader + 1);
	for (u32 i = 0; i < uCount; ++i)
	{
		pxMappings[i].m_uCharacterHashID = m_pxMappings->m_xMappings[i].m_uCharacterHashID;
		pxMappings[i].m_uCharacterGuid = m_pxMappings->m_xMappings[i].m_uCharacterGuid;
	}
	Kelvo_MediaMessages::SendToClients(pxMsg, Guid);
}
