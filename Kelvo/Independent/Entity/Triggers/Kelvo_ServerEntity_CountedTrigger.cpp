/*
 * Keeps a count and a list of blocks with thresholds, and fires those the count reaches as it
 * climbs. Trigger messages, set-count and add-to-count all go through SetCount, which stores the
 * count and lets TriggerMessages compare old with new. Counting down and resetting write the
 * counter directly and fire nothing. Blocks are addressed by hash when a message switches them or
 * moves their threshold.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_CountedTrigger.h"

#include <algorithm>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_Handler.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_Message_Triggers.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_TriggerStreams.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"

namespace
{
Kelvo_Entity_Server* CreateCountedTrigger(Kelvo_Entity_ChunkData& rxData)
{
	return new Kelvo_ServerEntity_CountedTrigger(rxData.GetGuid(), rxData.Cursor());
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_CountedTrigger::CLASSIFICATION,
							  CreateCountedTrigger);

Kelvo_ServerEntity_CountedTrigger::Kelvo_ServerEntity_CountedTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
	: Kelvo_ServerEntity_Trigger(uGuid, rxCursor)
{
	Classification = CLASSIFICATION;
	ReadCountedPart(rxCursor);
}

Kelvo_ServerEntity_CountedTrigger::~Kelvo_ServerEntity_CountedTrigger() { delete[] m_pxMessageBlocks; }

// Meant to run once, from the constructor: it allocates the block array without releasing an
// earlier one.
void Kelvo_ServerEntity_CountedTrigger::ReadCountedPart(Kelvo_BE_Cursor& rxCursor)
{
	const s32 iVersion = rxCursor.ReadS32();
	if (iVersion == 0 || iVersion == 1)
	{
		// Braced initialisers are evaluated left to right, so the threshold is read here, ahead of
		// the version 1 word below. The trigger block is copied before it is cleared.
		Kelvo_CountedTrigger_MessageBlock xBlock{0, rxCursor.ReadS32(), MessageBlock[BLOCK_TRIGGER],
												 Kelvo_CountedTrigger_MessageBlock::kusActive |
													 Kelvo_CountedTrigger_MessageBlock::kusRetriggerable};
		// Version 1 stores what is left to count: threshold 5 with 2 to go gives a count of 3.
		m_iCounter = iVersion == 1 ? xBlock.m_iTriggerCount - rxCursor.ReadS32() : 0;
		// The count block now owns this block ID; leaving it in the base's slot as well would give
		// it two owners.
		MessageBlock[BLOCK_TRIGGER] = Kelvo_StaticMessage_Handler::NO_BLOCK;
		m_pxMessageBlocks = new Kelvo_CountedTrigger_MessageBlock[1]{xBlock};
		m_uNumberOfMessageBlocks = 1;
		return;
	}
	if (iVersion != kiVersion)
		return;
	m_iCounter = rxCursor.ReadS32();
	const u32 uCount = rxCursor.ReadU32();
	const u8* pucRows = rxCursor.TakeArray(uCount, kuBlockRowSize);
	// Checked before anything is allocated, so a failed read keeps the count but leaves the
	// trigger without blocks.
	if (!pucRows || !Kelvo_TriggerStreams::SkipExtraBytes(rxCursor))
		return;
	m_pxMessageBlocks = uCount ? new Kelvo_CountedTrigger_MessageBlock[uCount] : nullptr;
	m_uNumberOfMessageBlocks = uCount;
	for (u32 i = 0; i < uCount; ++i)
	{
		const u8* pucRow = pucRows + kuBlockRowSize * i;
		m_pxMessageBlocks[i] = {Kelvo_Endian::Load<u32>(pucRow), Kelvo_Endian::Load<s32>(pucRow + 4),
								Kelvo_Endian::Load<u16>(pucRow + 8), Kelvo_Endian::Load<u16>(pucRow + 10)};
	}
}

u32 Kelvo_ServerEntity_CountedTrigger::GetChunkBufferSize()
{
	// The 16 bytes are the version, the count, the number of blocks and the closing count of extra
	// bytes.
	return Kelvo_ServerEntity_Trigger::GetChunkBufferSize() + 16 + kuBlockRowSize * m_uNumberOfMessageBlocks;
}

void Kelvo_ServerEntity_CountedTrigger::FillInChunkBuffer(char*& rpcCursor)
{
	Kelvo_ServerEntity_Trigger::FillInChunkBuffer(rpcCursor);
	auto Put = [&](auto xValue) {
		Kelvo_Endian::Store(rpcCursor, xValue);
		rpcCursor += sizeof(xValue);
	};
	Put(kiVersion);
	Put(m_iCounter);
	Put(m_uNumberOfMessageBlocks);
	for (u32 i = 0; i < m_uNumberOfMessageBlocks; ++i)
	{
		const Kelvo_CountedTrigger_MessageBlock& rxBlock = m_pxMessageBlocks[i];
		Put(rxBlock.m_uHashID);
		Put(rxBlock.m_iTriggerCount);
		Put(rxBlock.m_usMessageBlock);
		Put(rxBlock.m_usFlags);
	}
	// No extra bytes follow; the reader's SkipExtraBytes expects this count even so.
	Put(u32(0));
}

// With duplicate hashes the first block wins. A block converted from version 0 or 1 has hash 0.
Kelvo_CountedTrigger_MessageBlock* Kelvo_ServerEntity_CountedTrigger::FindBlock(u32 uHash)
{
	for (u32 i = 0; i < m_uNumberOfMessageBlocks; ++i)
		if (m_pxMessageBlocks[i].m_uHashID == uHash)
			return &m_pxMessageBlocks[i];
	return nullptr;
}

void Kelvo_ServerEntity_CountedTrigger::FireCountBlock(Kelvo_CountedTrigger_MessageBlock& rxBlock)
{
	// Switched off before firing, so a message that reached this trigger during FireBlock would
	// find the block already off.
	if (!rxBlock.IsRetriggerable())
		rxBlock.SetActive(false);
	FireBlock(rxBlock.m_usMessageBlock);
}

void Kelvo_ServerEntity_CountedTrigger::TriggerMessages(int iOldCount, int iNewCount)
{
	// While the trigger is inactive the count may still move, but thresholds passed in that time
	// are not made up for later.
	if (!m_bActive || iNewCount <= iOldCount)
		return;
	for (u32 i = 0; i < m_uNumberOfMessageBlocks; ++i)
	{
		Kelvo_CountedTrigger_MessageBlock& rxBlock = m_pxMessageBlocks[i];
		// Going from 2 to 5 fires thresholds 3, 4 and 5 but not 2, which was reached earlier.
		if (rxBlock.IsActive() && iOldCount < rxBlock.m_iTriggerCount && rxBlock.m_iTriggerCount <= iNewCount)
			FireCountBlock(rxBlock);
	}
}

void Kelvo_ServerEntity_CountedTrigger::SetCount(s32 iCount)
{
	const s32 iOld = m_iCounter;
	// Stored before any block fires, so whatever the blocks set off sees the new count.
	m_iCounter = iCount;
	TriggerMessages(iOld, iCount);
}

void Kelvo_ServerEntity_CountedTrigger::OnTrigger() { SetCount(m_iCounter + 1); }

// Falling back below a threshold lets a retriggerable block fire again: with threshold 3, the
// counts 3, 2, 3 fire it twice.
void Kelvo_ServerEntity_CountedTrigger::OnUnTrigger() { m_iCounter = std::max(m_iCounter - 1, 0); }

bool Kelvo_ServerEntity_CountedTrigger::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (IsReadyToBeDestroyed())
		return true;
	if (!pxMsg)
		return false;
	switch (pxMsg->GetMsgID())
	{
	case MSG_RESET_COUNT:
		// Blocks that have switched themselves off stay off; only the count is reset.
		m_iCounter = 0;
		return true;
	case MSG_SET_COUNT:
		// Without a payload the count stays as it is, yet the message is still answered as
		// handled.
		if (const auto* pxData = pxMsg->GetPayload<Kelvo_MsgData_Count>())
			SetCount(pxData->m_iValue);
		return true;
	case MSG_ADD_TO_COUNT:
		// The sum is made unsigned because signed overflow is undefined. A negative result becomes
		// 0, so adding -5 to 3 gives 0.
		if (const auto* pxData = pxMsg->GetPayload<Kelvo_MsgData_Count>())
			SetCount(std::max(s32(u32(m_iCounter) + u32(s32(pxData->m_iValue))), 0));
		return true;
	case MSG_BLOCK_ON:
	case MSG_BLOCK_OFF:
		if (const auto* pxData = pxMsg->GetPayload<Kelvo_Message_CountedTrigger_MessageHash>())
			if (Kelvo_CountedTrigger_MessageBlock* pxBlock = FindBlock(pxData->m_uMessageHash))
				pxBlock->SetActive(pxMsg->GetMsgID() == MSG_BLOCK_ON);
		return true;
	case MSG_SET_THRESHOLD:
		if (const auto* pxData = pxMsg->GetPayload<Kelvo_Message_CountedTrigger_SetTriggerCount>())
			if (Kelvo_CountedTrigger_MessageBlock* pxBlock = FindBlock(pxData->m_uMessageHash))
			{
				const s32 iOld = pxBlock->m_iTriggerCount;
				pxBlock->m_iTriggerCount = pxData->m_iTriggerCount;
				// Fires only if this change moves the threshold from above the count to at or
				// below it: with a count of 4, going from 6 to 4 fires, while 6 to 5 and 3 to 2 do
				// not.
				if (m_bActive && pxBlock->IsActive() && pxBlock->m_iTriggerCount <= m_iCounter && iOld > m_iCounter)
					FireCountBlock(*pxBlock);
			}
		return true;
	default:
		// The plain trigger messages take this way, and reach OnTrigger and OnUnTrigger through
		// the base class.
		return Kelvo_ServerEntity_Trigger::HandleMessage(pxMsg);
	}
}
