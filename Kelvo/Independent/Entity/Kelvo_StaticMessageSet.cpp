/*
 * Owns the arrays behind one set of message blocks. SetupStorageSpace must come before
 * AllocateBlock, which fills one slot at a time, and Shutdown undoes both. Local indices are not
 * checked here, so callers must keep them below the block count.
 */
#include "Kelvo/Independent/Entity/Kelvo_StaticMessageSet.h"

#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"

void Kelvo_StaticMessageSet::SetupStorageSpace(u16 usCount)
{
	m_usNumberOfMessageBlocks = usCount;
	if (usCount == 0)
		return;
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_STATIC_MESSAGE);
	// The trailing parentheses zero both arrays, so a block that was never allocated reads as null
	// with count 0 and can be deleted.
	m_ppxMessagesInBlock = new Kelvo_StaticMessage*[usCount]();
	m_pucNumberOfMessagesInBlock = new u8[usCount]();
	Kelvo_ResourceAllocator::PopResource();
}

void Kelvo_StaticMessageSet::Shutdown()
{
	for (u32 i = 0; i < m_usNumberOfMessageBlocks && m_ppxMessagesInBlock; ++i)
		DeleteBlock(u16(i));
	delete[] m_ppxMessagesInBlock;
	delete[] m_pucNumberOfMessagesInBlock;
	m_ppxMessagesInBlock = nullptr;
	m_pucNumberOfMessagesInBlock = nullptr;
	m_usNumberOfMessageBlocks = 0;
}

void Kelvo_StaticMessageSet::TakeFrom(Kelvo_StaticMessageSet& rxOther)
{
	Shutdown();
	m_usNumberOfMessageBlocks = rxOther.m_usNumberOfMessageBlocks;
	m_ppxMessagesInBlock = rxOther.m_ppxMessagesInBlock;
	m_pucNumberOfMessagesInBlock = rxOther.m_pucNumberOfMessagesInBlock;
	// Clearing the source leaves a single owner; otherwise both destructors would free the same
	// arrays.
	rxOther.m_usNumberOfMessageBlocks = 0;
	rxOther.m_ppxMessagesInBlock = nullptr;
	rxOther.m_pucNumberOfMessagesInBlock = nullptr;
}

void Kelvo_StaticMessageSet::DeleteBlock(u16 usLocalIndex)
{
	delete[] m_ppxMessagesInBlock[usLocalIndex];
	m_ppxMessagesInBlock[usLocalIndex] = nullptr;
	m_pucNumberOfMessagesInBlock[usLocalIndex] = 0;
}

void Kelvo_StaticMessageSet::AllocateBlock(u16 usLocalIndex, u8 ucCount)
{
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_STATIC_MESSAGE);
	// The old pointer is overwritten, not freed, so the block must be empty at this point.
	m_ppxMessagesInBlock[usLocalIndex] = ucCount ? new Kelvo_StaticMessage[ucCount] : nullptr;
	Kelvo_ResourceAllocator::PopResource();
	m_pucNumberOfMessagesInBlock[usLocalIndex] = ucCount;
}
