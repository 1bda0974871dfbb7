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
	for (Kelvo_ResizingMempool_Node* pxNode = m_pxHeadOfPoolList; pxNode; pxNode = pxNode->m_pxNextNode)
	{
		if (!pxNode->IsFull())
			return pxNode->Allocate();
	}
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
	m_pxHeadOfPoolList = pxNode;
	return pxNode->Allocate();
}

void Kelvo_ResizingMempool::Free(void* pElement)
{
	Kelvo_ResizingMempool_Node* pxPrevious = nullptr;
	for (Kelvo_ResizingMempool_Node* pxNode = m_pxHeadOfPoolList; pxNode; pxNode = pxNode->m_pxNextNode)
	{
		if (pxNode->Holds(pElement))
		{
			pxNode->Free(pElement);
			if (pxNode->m_uNumberOfAllocatedBlocks == 0)
				UnlinkAndFree(pxNode, pxPrevious);
			return;
		}
		pxPrevious = pxNode;
	}
}

void Kelvo_ResizingMempool::UnlinkAndFree(Kelvo_ResizingMempool_Node* pxNode, Kelvo_ResizingMempool_Node* pxPrevious)
{
	(pxPrevious ? pxPrevious->m_pxNextNode : m_pxHeadOfPoolList) = pxNode->m_pxNextNode;
	pxNode->m_pxNextNode = nullptr;
	delete pxNode;
}

void Kelvo_ResizingMempool::FreeAll()
{
	delete m_pxHeadOfPoolList;
	m_pxHeadOfPoolList = nullptr;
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
