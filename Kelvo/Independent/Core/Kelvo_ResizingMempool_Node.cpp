#include "Kelvo/Independent/Core/Kelvo_ResizingMempool_Node.h"

#include "Kelvo/Independent/Core/Kelvo_PoolElement.h"
#include <cassert>
#include <new>

Kelvo_ResizingMempool_Node* Kelvo_ResizingMempool_Node::Create(u32 uNumberOfElements, size_t uStride)
{
	u8* pucMemory = new (std::nothrow) u8[static_cast<size_t>(uNumberOfElements) * uStride];
	if (!pucMemory)
		return nullptr;
	Kelvo_ResizingMempool_Node* pxNode =
		new (std::nothrow) Kelvo_ResizingMempool_Node(pucMemory, uNumberOfElements, uStride);
	if (!pxNode)
		delete[] pucMemory;
	return pxNode;
}

Kelvo_ResizingMempool_Node::Kelvo_ResizingMempool_Node(u8* pucMemory, u32 uNumberOfElements, size_t uStride)
	: m_pucMemoryPool(pucMemory),
	  m_pucNextFreeElement(
		  static_cast<u8*>(Kelvo_PoolElement::ThreadFreeList(pucMemory, uNumberOfElements, uStride))),
	  m_uNumberOfAllocatedBlocks(0), m_pxNextNode(nullptr), m_uNumberOfElements(uNumberOfElements),
	  m_uStride(uStride)
{
}

// The chain after this block is freed in a loop rather than by recursion, so that a long chain
// cannot exhaust the stack; the effect is the same.
Kelvo_ResizingMempool_Node::~Kelvo_ResizingMempool_Node()
{
	delete[] m_pucMemoryPool;
	Kelvo_ResizingMempool_Node* pxNode = m_pxNextNode;
	while (pxNode)
	{
		Kelvo_ResizingMempool_Node* pxNext = pxNode->m_pxNextNode;
		pxNode->m_pxNextNode = nullptr;
		delete pxNode;
		pxNode = pxNext;
	}
}
