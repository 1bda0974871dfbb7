/*
 * Chooses which item of a dialogue event plays and sends the event's messages. GetPlayableIndex
 * applies the playback rule and records its choice in m_uLastPlayedItem, which the one-by-one and
 * CD-player rules read next time. The per-item lists run in parallel, one index serving them all,
 * so AllocateItems fills all five or leaves none.
 */
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Event.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_PrimeSearch.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Message.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_PlaybackObject.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Storage.h"

bool Kelvo_Dialogue_RollProbability(u8 ucProbability)
{
	return ucProbability == 100 || Kelvo_Random::s_xSharedGenerator.PercentChance(ucProbability);
}

Kelvo_Dialogue_Event::Kelvo_Dialogue_Event(const char* szName)
{
	m_uHashID = Kelvo_GetHashID(szName);
	Kelvo_Dialogue_Storage::s_xHandler.m_xEventTree.Add(m_uHashID, this);
}

Kelvo_Dialogue_Event::~Kelvo_Dialogue_Event()
{
	for (u32 i = 0; i < m_xMessageStore.m_uArraySize; ++i)
		delete m_xMessageStore[i];
	delete m_pxPrimeSearch;
	Kelvo_Dialogue_Storage::Unfile(Kelvo_Dialogue_Storage::s_xHandler.m_xEventTree, m_uHashID, this);
}

bool Kelvo_Dialogue_Event::AllocateItems(u32 uCount)
{
	// The chain stops at the first failure, so FreeItems also has to release the lists that were
	// already made.
	if (m_xPlayableList.Allocate(uCount) && m_xDelayList.Allocate(uCount) && m_xWeightsList.Allocate(uCount) &&
		m_xStartMessageList.Allocate(uCount) && m_xEndMessageList.Allocate(uCount))
		return true;
	FreeItems();
	return false;
}

void Kelvo_Dialogue_Event::FreeItems()
{
	m_xPlayableList.Free(), m_xDelayList.Free(), m_xWeightsList.Free();
	m_xStartMessageList.Free(), m_xEndMessageList.Free();
}

// With every weight 0 the item is uniform over the list; otherwise the draw falls in one item's share.
u32 Kelvo_Dialogue_Event::ChooseWeighted() const
{
	const u32 uCount = GetNumItems();
	u32 uSum = 0;
	for (u32 i = 0; i < uCount; ++i)
		uSum += m_xWeightsList[i];
	const u32 uDraw = Kelvo_Random::s_xSharedGenerator.Next();
	if (uSum == 0)
		return uDraw % uCount;
	// Signed, so that passing below 0 marks the chosen share. With weights 1, 3, 0 and a draw of
	// 10, 10 % 4 leaves 2; item 0 brings it to 1 and item 1 to -2, so item 1 is chosen. An item of
	// weight 0 is never chosen here.
	s32 iLeft = s32(uDraw % uSum);
	for (u32 i = 0; i < uCount; ++i)
	{
		iLeft -= m_xWeightsList[i];
		if (iLeft < 0)
			return i;
	}
	return uCount - 1;
}

s32 Kelvo_Dialogue_Event::GetPlayableIndex()
{
	const u32 uCount = GetNumItems();
	if (uCount == 0)
		return -1;
	u32 uChoice = 0;
	switch (m_ePlaybackType)
	{
	case KELVO_DPT_ONEBYONE:
		// kuNoItem plus 1 wraps to 0, so a fresh or reset event begins with item 0; 3 items then
		// play 0, 1, 2, 0.
		uChoice = (m_uLastPlayedItem + 1) % uCount;
		break;
	case KELVO_DPT_RANDOM:
		uChoice = ChooseWeighted();
		break;
	case KELVO_DPT_CDPLAYERRANDOM:
		uChoice = uCount == 1 || !m_pxPrimeSearch ? 0 : m_pxPrimeSearch->GetNextAvoiding(m_uLastPlayedItem, uCount);
		break;
	default: // sequential: the playback walks the list from item 0
		break;
	}
	m_uLastPlayedItem = uChoice;
	return s32(uChoice);
}

Kelvo_Dialogue_Playable* Kelvo_Dialogue_Event::GetPlayable(u32 uIndex) const
{
	return uIndex < GetNumItems() ? m_xPlayableList[uIndex] : nullptr;
}

void Kelvo_Dialogue_Event::TriggerMessages(u32 uMessageID, u32 uSpeakerGuid,
										   const Kelvo_Dialogue_PlaybackObject* pxPlayback) const
{
	if (uMessageID == 0 || !Kelvo_Network::s_pfnProject_ServerMessageHandler)
		return;
	// Only the first message with the identifier is sent; an unknown identifier sends nothing.
	for (u32 i = 0; i < m_xMessageStore.m_uArraySize; ++i)
	{
		if (m_xMessageStore[i]->m_uHashID != uMessageID)
			continue;
		const u16 usBlock = pxPlayback ? pxPlayback->m_usMessageBlockFromInstance : u16(0xFFFF);
		m_xMessageStore[i]->m_xMessageBlock.SendMessagesForDialogueSystem(uSpeakerGuid, usBlock,
																		   &Kelvo_StaticMessage_System::s_xHandler);
		return;
	}
}
