/*
 * Loads a dialogue line's own messages and sends them when asked, without using the delay queue.
 * ReadFromChunkStream fills the array or leaves the block empty. SendMessagesForDialogueSystem
 * filters each message, lets Resolve swap an indirect one for its target in a handler block, and
 * passes the result to the shared handler.
 */
#include "Kelvo/Independent/Entity/Kelvo_StaticMessageBlock.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_StaticMessages.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_Handler.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"

void Kelvo_StaticMessageBlock::Release()
{
	delete[] m_pxMessages;
	m_pxMessages = nullptr;
	m_uNumMessages = 0;
}

bool Kelvo_StaticMessageBlock::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	Release();
	s32 iUnused = 0, iVersion = 0;
	u32 uFlags = 0, uCount = 0;
	rxStream >> iUnused >> iVersion >> uFlags >> uCount;
	// A message takes at least 8 bytes (ID, size, destination), so 80 bytes left allow at most 10;
	// this bounds the array before it is allocated.
	if (rxStream.HasReadFailed() || uCount > rxStream.GetBytesLeft() / 8)
		return false;
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_STATIC_MESSAGE);
	m_pxMessages = uCount ? new Kelvo_StaticMessage[uCount] : nullptr;
	Kelvo_ResourceAllocator::PopResource();
	m_uNumMessages = uCount;
	for (u32 i = 0; i < uCount; ++i)
	{
		if (!Kelvo_Chunk_StaticMessages::ReadSingleMessageFromChunkStream(iVersion, rxStream, &m_pxMessages[i],
																		   (uFlags & 1) != 0))
		{
			// Deleting the array also frees the payloads of the messages already read.
			Release();
			return false;
		}
	}
	return true;
}

// Message 73 reads its index from its payload only when the payload holds the 4 bytes.
const Kelvo_StaticMessage* Kelvo_StaticMessageBlock::Resolve(const Kelvo_StaticMessage& rxMessage,
															 unsigned short usBlockID,
															 const Kelvo_StaticMessage_Handler* pxHandler) const
{
	if (rxMessage.m_usMsgID != MSG_HANDLER_BLOCK_MESSAGE)
		return &rxMessage;
	if (!pxHandler || rxMessage.m_usDataSize < 4)
		return nullptr;
	const s32 iIndex = Kelvo_Endian::Load<s32>(rxMessage.m_pData);
	const Kelvo_StaticMessage* pxTarget = pxHandler->FindMessage(usBlockID, iIndex);
	// The target must pass the filter itself, in addition to the check the caller made on the
	// message 73; an index outside the block gives null.
	return pxTarget && Kelvo_StaticMessage_System::ShouldSendMessage(pxTarget) ? pxTarget : nullptr;
}

void Kelvo_StaticMessageBlock::SendMessagesForDialogueSystem(unsigned int uGuid, unsigned short usBlockID,
															 Kelvo_StaticMessage_Handler* pxHandler) const
{
	for (u32 i = 0; i < m_uNumMessages; ++i)
	{
		if (!Kelvo_StaticMessage_System::ShouldSendMessage(&m_pxMessages[i]))
			continue;
		const Kelvo_StaticMessage* pxMessage = Resolve(m_pxMessages[i], usBlockID, pxHandler);
		if (!pxMessage)
			continue;
		if (pxMessage->m_uSendTo != DESTINATION_DIALOGUE_GUID)
		{
			Kelvo_StaticMessage_System::s_xHandler.SendMessage(pxMessage, 999);
			continue;
		}
		// 999 means there is no GUID to address, so only messages for destination 12 are dropped.
		if (uGuid == 999)
			continue;
		// A copy addressed to the dialogue's GUID; its payload stays the original's.
		Kelvo_StaticMessage xCopy;
		xCopy.m_usMsgID = pxMessage->m_usMsgID;
		xCopy.m_usDataSize = pxMessage->m_usDataSize;
		xCopy.m_pData = pxMessage->m_pData;
		xCopy.m_uSendTo = uGuid;
		Kelvo_StaticMessage_System::s_xHandler.SendMessage(&xCopy, 999);
		// The payload was only borrowed: without this, the copy's destructor would free memory
		// that the original still owns.
		xCopy.m_pData = nullptr;
		xCopy.m_usDataSize = 0;
	}
}
