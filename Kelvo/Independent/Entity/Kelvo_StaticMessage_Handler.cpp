/*
 * Fires stored messages, either straight into the network layer or after a delay in game time.
 * SendMessages picks the path for each message: SendMessage builds the network copy, while
 * QueueMessage records block, index, time and sender. Update works in a fixed order: CountDown
 * moves due entries to the back of the array, qsort orders them and SendDueMessages sends them.
 * Both ends share one array, so the two counters together must not exceed its size. Entries hold
 * no message pointer, so a block may be deleted while its entries wait.
 */
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_Handler.h"

#include <cstdlib>
#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

bool Kelvo_StaticMessage_Handler::ResolveBlock(int iBlockID, Kelvo_StaticMessageSetIndex& reSet, u32& ruLocalIndex) const
{
	if (iBlockID < 0 || iBlockID == NO_BLOCK || u32(iBlockID) >= KELVO_STATICMESSAGE_NUMSETS * BLOCKS_PER_SET)
		return false;
	// ID 30005 gives set 1, local index 5. Only the ID's range is checked here; the set may hold
	// fewer blocks, so callers compare the local index with its block count.
	reSet = Kelvo_StaticMessageSetIndex(u32(iBlockID) / BLOCKS_PER_SET);
	ruLocalIndex = u32(iBlockID) % BLOCKS_PER_SET;
	return true;
}

int Kelvo_StaticMessage_Handler::GetNumberOfMessagesInBlock(int iBlockID) const
{
	Kelvo_StaticMessageSetIndex eSet;
	u32 uLocal;
	if (!ResolveBlock(iBlockID, eSet, uLocal) || uLocal >= m_xMessageSet[eSet].m_usNumberOfMessageBlocks)
		return 0;
	return m_xMessageSet[eSet].m_pucNumberOfMessagesInBlock[uLocal];
}

Kelvo_StaticMessage* Kelvo_StaticMessage_Handler::GetMessagePointer(int iBlockID, int iMessageIndex) const
{
	Kelvo_StaticMessageSetIndex eSet;
	u32 uLocal;
	if (!ResolveBlock(iBlockID, eSet, uLocal) || uLocal >= m_xMessageSet[eSet].m_usNumberOfMessageBlocks ||
		!m_xMessageSet[eSet].m_ppxMessagesInBlock[uLocal])
		return nullptr;
	return &m_xMessageSet[eSet].m_ppxMessagesInBlock[uLocal][iMessageIndex];
}

Kelvo_StaticMessage* Kelvo_StaticMessage_Handler::FindMessage(int iBlockID, int iMessageIndex) const
{
	if (iMessageIndex < 0 || iMessageIndex >= GetNumberOfMessagesInBlock(iBlockID))
		return nullptr;
	return GetMessagePointer(iBlockID, iMessageIndex);
}

// A receiver may empty the block (or the whole set) while it is being sent: each message is looked up
// again against the block's count as it is now, and the send stops where the block no longer reaches.
void Kelvo_StaticMessage_Handler::SendMessages(int iBlockID, unsigned int uFromGuid, float fExtraDelay)
{
	for (int i = 0; i < GetNumberOfMessagesInBlock(iBlockID); ++i)
	{
		const Kelvo_StaticMessage* pxMessage = FindMessage(iBlockID, i);
		if (!pxMessage)
			break;
		if (!Kelvo_StaticMessage_System::ShouldSendMessage(pxMessage))
			continue;
		// Either delay alone is enough to queue the message; the two are added there.
		if (pxMessage->m_fDelay > 0.0f || fExtraDelay > 0.0f)
			QueueMessage(iBlockID, i, pxMessage, uFromGuid, fExtraDelay);
		else
			SendMessage(pxMessage, uFromGuid);
	}
}

void Kelvo_StaticMessage_Handler::SendMessage(const Kelvo_StaticMessage* pxMessage, unsigned int uFromGuid)
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(pxMessage->m_usMsgID, pxMessage->m_usDataSize, 0, nullptr);
	if (!pxMsg)
		return;
	pxMsg->To = pxMessage->m_uSendTo;
	pxMsg->From = uFromGuid;
	if (pxMessage->m_usDataSize > 0)
		std::memcpy(pxMsg->GetData(), pxMessage->m_pData, pxMessage->m_usDataSize);
	Kelvo_Network::Send(pxMsg, true, true);
}

void Kelvo_StaticMessage_Handler::SendEntry(const Kelvo_DelayedStaticMessage& rxEntry)
{
	// The message is looked up only now, so an entry whose block has been emptied since it was
	// queued sends nothing.
	if (const Kelvo_StaticMessage* pxMessage = FindMessage(rxEntry.m_usBlockID, rxEntry.m_usMessageIndex))
		SendMessage(pxMessage, rxEntry.m_uFromGuid);
}

void Kelvo_StaticMessage_Handler::QueueMessage(int iBlockID, int iMessageIndex, const Kelvo_StaticMessage* pxMessage,
											   unsigned int uFromGuid, float fExtraDelay)
{
	const Kelvo_DelayedStaticMessage xEntry{u16(iBlockID), u16(iMessageIndex), pxMessage->m_fDelay + fExtraDelay,
											uFromGuid};
	// Entries still being sent occupy slots too: 97 waiting and 3 being sent count as full.
	if (m_iNumDelayedMessages + m_iNumDelayedMessagesBeingSent < s32(MAX_DELAYED_MESSAGES))
	{
		m_xDelayedMessages[m_iNumDelayedMessages++] = xEntry;
		return;
	}
	QueueWhenFull(xEntry, pxMessage);
}

// Scanning from the front, ties keep the earlier entry.
void Kelvo_StaticMessage_Handler::QueueWhenFull(const Kelvo_DelayedStaticMessage& rxEntry,
												const Kelvo_StaticMessage* pxMessage)
{
	// Only entries due before the new one qualify. With delays 5, 2, 2 waiting, a new delay of 3
	// replaces index 1, while a new delay of 1 finds none and is sent at once.
	s32 iEarliest = -1;
	for (s32 i = 0; i < m_iNumDelayedMessages; ++i)
	{
		if (m_xDelayedMessages[i].m_fDelay < rxEntry.m_fDelay &&
			(iEarliest < 0 || m_xDelayedMessages[i].m_fDelay < m_xDelayedMessages[iEarliest].m_fDelay))
			iEarliest = i;
	}
	if (iEarliest < 0)
	{
		SendMessage(pxMessage, rxEntry.m_uFromGuid);
		return;
	}
	// Copied out and replaced before the send, because a receiver may queue messages and change
	// the array during it.
	const Kelvo_DelayedStaticMessage xDisplaced = m_xDelayedMessages[iEarliest];
	m_xDelayedMessages[iEarliest] = rxEntry;
	SendEntry(xDisplaced);
}

void Kelvo_StaticMessage_Handler::Update()
{
	m_iNumDelayedMessagesBeingSent = 0;
	CountDown(Kelvo_Timers::s_fGameTime);
	if (m_iNumDelayedMessagesBeingSent == 0)
		return;
	// CountDown fills the back in scan order, not by time. With 3 due entries, slots 97 to 99 are
	// sorted.
	std::qsort(&m_xDelayedMessages[MAX_DELAYED_MESSAGES - m_iNumDelayedMessagesBeingSent],
			   size_t(m_iNumDelayedMessagesBeingSent), sizeof(Kelvo_DelayedStaticMessage), DelayedMessageSort);
	SendDueMessages();
}

// A due entry's slot takes the last waiting entry, which is counted down next.
void Kelvo_StaticMessage_Handler::CountDown(f32 fGameTime)
{
	s32 i = 0;
	while (i < m_iNumDelayedMessages)
	{
		Kelvo_DelayedStaticMessage xEntry = m_xDelayedMessages[i];
		xEntry.m_fDelay -= fGameTime;
		if (xEntry.m_fDelay > 0.0f)
		{
			m_xDelayedMessages[i++] = xEntry;
			continue;
		}
		// The last waiting entry must move before the due one is stored: with 100 waiting, slot 99
		// is copied to slot i first and then receives the due entry. The index stays put so that
		// the moved entry is counted down too.
		m_xDelayedMessages[i] = m_xDelayedMessages[--m_iNumDelayedMessages];
		m_xDelayedMessages[MAX_DELAYED_MESSAGES - 1 - m_iNumDelayedMessagesBeingSent++] = xEntry;
	}
}

// Each entry's slot is freed before its send, so that a receiver that queues a message can use it.
void Kelvo_StaticMessage_Handler::SendDueMessages()
{
	while (m_iNumDelayedMessagesBeingSent > 0)
	{
		// Reads upwards from the lowest due slot: with 3 left it takes slot 97, then 98, then 99.
		// Messages queued during these sends wait at least until the next Update, as the countdown
		// has already run.
		const Kelvo_DelayedStaticMessage xEntry =
			m_xDelayedMessages[MAX_DELAYED_MESSAGES - m_iNumDelayedMessagesBeingSent--];
		SendEntry(xEntry);
	}
}

int Kelvo_StaticMessage_Handler::DelayedMessageSort(const void* pA, const void* pB)
{
	const Kelvo_DelayedStaticMessage& rxA = *static_cast<const Kelvo_DelayedStaticMessage*>(pA);
	const Kelvo_DelayedStaticMessage& rxB = *static_cast<const Kelvo_DelayedStaticMessage*>(pB);
	// Delays here are zero or below, so an entry at -0.2 goes before one at -0.1. Block IDs are
	// not compared; entries equal in both keys have no defined order under qsort.
	if (rxA.m_fDelay != rxB.m_fDelay)
		return rxA.m_fDelay < rxB.m_fDelay ? -1 : 1;
	if (rxA.m_usMessageIndex != rxB.m_usMessageIndex)
		return rxA.m_usMessageIndex < rxB.m_usMessageIndex ? -1 : 1;
	return 0;
}

void Kelvo_StaticMessage_Handler::DeleteMessageBlock(unsigned short usBlockID)
{
	Kelvo_StaticMessageSetIndex eSet;
	u32 uLocal;
	// The count is 0 for a local index beyond the set's blocks as well, which keeps DeleteBlock
	// within its arrays.
	if (GetNumberOfMessagesInBlock(usBlockID) == 0 || !ResolveBlock(usBlockID, eSet, uLocal))
		return;
	m_xMessageSet[eSet].DeleteBlock(u16(uLocal));
}

void Kelvo_StaticMessage_Handler::ResetDelayedMessages()
{
	// Resetting the counters is enough, as entries outside them are not read. Called by a receiver
	// during SendDueMessages, this also ends that loop.
	m_iNumDelayedMessages = 0;
	m_iNumDelayedMessagesBeingSent = 0;
}

void Kelvo_StaticMessage_Handler::Shutdown()
{
	for (Kelvo_StaticMessageSet& rxSet : m_xMessageSet)
		rxSet.Shutdown();
	ResetDelayedMessages();
}
