#include "Kelvo/Independent/Core/Kelvo_ResizingMempool.h"

#include "Kelvo/Independent/Core/Kelvo_PoolElement.h"
#include "Kelvo/Independent/Core/Kelvo_ResizingMempool_Node.h"
#include <cassert>

Kelvo_ResizingMempool::Kelvo_ResizingMempool(u32 uNumberOfElementsPerPool, u32 uSizeOfElementInBytes)
	: m_pxHeadOfPoolList(nullptr), m_uNumberOfElementsPerPool(uNumberOfElementsPerPool),
	  m_uSizeOfElementInBytes(uSizeOfElementInBytes)
{
	assert(uNumberOfElementsPerPool > 0 && uSizeOfElementInBytes > 0);
}

Kelvo_ResizingMempool::~Kelvo_ResizingMempool()
{
	FreeAll();
}

void* Kelvo_ResizingMempool::Allocate()
{
	for (Kelvo_ResizingMempool_Node* pxNode = m_pxSearchFrom; pxNode; pxNode = pxNode->m_pxNextNode)
	{
		if (!pxNode->IsFull())
		{
			m_pxSearchFrom = pxNode;
			return pxNode->Allocate();
		}
	}
	m_pxSearchFrom = nullptr;
	return AllocateFromNewBlock();
}

void* Kelvo_ResizingMempool::AllocateFromNewBlock()
{
	if (m_uNumberOfElementsPerPool == 0)
		return nullptr;
	Kelvo_ResizingMempool_Node* pxNode = Kelvo_ResizingMempool_Node::Create(
		m_uNumberOfElementsPerPool, Kelvo_PoolElement::Stride(m_uSizeOfElementInBytes));
	if (!pxNode)
		return nullptr;
	pxNode->m_pxNextNode = m_pxHeadOfPoolList;
	if (m_pxHeadOfPoolList)
		m_pxHeadOfPoolList->m_pxPreviousNode = pxNode;
	m_pxHeadOfPoolList = pxNode;
	pxNode->m_uSerial = ++m_uBlocksCreated;
	m_pxSearchFrom = pxNode;
	return pxNode->Allocate();
}

void Kelvo_ResizingMempool::Free(void* pElement)
{
	// The walk compares spans only (a block always has its element memory); the one block that spans
	// the address is then asked whether an element starts there.
	// Elements mostly come back in about the order they were handed out, which fills the chain from
	// newer blocks to older ones: after the block of the last free, the ones beside it are tried.
	Kelvo_ResizingMempool_Node* pxNode = m_pxLastFreedFrom;
	if (pxNode && !pxNode->Spans(pElement))
	{
		Kelvo_ResizingMempool_Node* pxNext = pxNode->m_pxNextNode;
		Kelvo_ResizingMempool_Node* pxPrevious = pxNode->m_pxPreviousNode;
		pxNode = pxNext && pxNext->Spans(pElement) ? pxNext : pxPrevious && pxPrevious->Spans(pElement) ? pxPrevious : nullptr;
	}
	if (!pxNode)
		for (pxNode = m_pxHeadOfPoolList; pxNode && !pxNode->Spans(pElement); pxNode = pxNode->m_pxNextNode)
		{
		}
	if (!pxNode || !pxNode->Holds(pElement))
		return;
	pxNode->Free(pElement);
	m_pxLastFreedFrom = pxNode;
	if (pxNode->m_uNumberOfAllocatedBlocks == 0)
		return UnlinkAndFree(pxNode);
	// The block has room now: the search for room starts here when no block before it had any.
	if (!m_pxSearchFrom || pxNode->m_uSerial > m_pxSearchFrom->m_uSerial)
		m_pxSearchFrom = pxNode;
}

void Kelvo_ResizingMempool::UnlinkAndFree(Kelvo_ResizingMempool_Node* pxNode)
{
	Kelvo_ResizingMempool_Node* pxNext = pxNode->m_pxNextNode;
	(pxNode->m_pxPreviousNode ? pxNode->m_pxPreviousNode->m_pxNextNode : m_pxHeadOfPoolList) = pxNext;
	if (pxNext)
		pxNext->m_pxPreviousNode = pxNode->m_pxPreviousNode;
	if (m_pxSearchFrom == pxNode)
		m_pxSearchFrom = pxNext;
	if (m_pxLastFreedFrom == pxNode)
		m_pxLastFreedFrom = nullptr;
	pxNode->m_pxNextNode = nullptr;
	delete pxNode;
}

void Kelvo_ResizingMempool::FreeAll()
{
	delete m_pxHeadOfPoolList;
	m_pxHeadOfPoolList = nullptr;
	m_pxSearchFrom = m_pxLastFreedFrom = nullptr;
}

bool Kelvo_ResizingMempool::Contains(const void* pElement) const
{
	for (const Kelvo_ResizingMempool_Node* pxNode = m_pxHeadOfPoolList; pxNode; pxNode = pxNode->m_pxNextNode)
	{
		if (pxNode->Holds(pElement))
			return true;
	}
	return false;
}
