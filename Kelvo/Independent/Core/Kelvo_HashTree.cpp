/*
 * Gives each hash a small index through a binary search tree. FindOrAdd and Find choose sides by
 * the same comparison, so a hash added by one is met by the other. Nodes are never rebalanced, so
 * the order of insertion sets the depth.
 */
#include "Kelvo/Independent/Core/Kelvo_HashTree.h"

#include <new>

#include "Kelvo/Independent/Core/Kelvo_Handle_List.h"

Kelvo_HashTree::Kelvo_HashTree(s32 iMaximumNodes, s32 iHandles)
	: m_puHandleList(iHandles > 0 ? new Kelvo_Handle_List(iHandles) : nullptr), m_iMaximumNodes(iMaximumNodes)
{
}

Kelvo_HashTree::~Kelvo_HashTree()
{
	FreeAllRecursive(m_pxFirstRoot);
	delete m_puHandleList;
}

Kelvo_HashTree_Node* Kelvo_HashTree::FindOrAdd(u32 uHash, bool& rbAdded)
{
	rbAdded = false;
	// Holding the link's address lets an empty root and a missing child be filled by the same
	// store.
	Kelvo_HashTree_Node** ppxLink = &m_pxFirstRoot;
	while (Kelvo_HashTree_Node* pxNode = *ppxLink)
	{
		if (pxNode->m_uHash == uHash)
			return pxNode;
		ppxLink = uHash < pxNode->m_uHash ? &pxNode->m_pxLower : &pxNode->m_pxHigher;
	}
	// Checked after the search, so a full tree still finds hashes it holds.
	if (m_iNumberOfNodes >= m_iMaximumNodes)
		return nullptr;
	Kelvo_HashTree_Node* pxNode = new (std::nothrow) Kelvo_HashTree_Node{uHash, -1, nullptr, nullptr};
	if (!pxNode)
		return nullptr;
	// Taken before the count rises: the first node gets 0.
	pxNode->m_iIndex = m_puHandleList ? m_puHandleList->GetHandle() : m_iNumberOfNodes;
	*ppxLink = pxNode;
	++m_iNumberOfNodes;
	rbAdded = true;
	return pxNode;
}

const Kelvo_HashTree_Node* Kelvo_HashTree::Find(u32 uHash) const
{
	const Kelvo_HashTree_Node* pxNode = m_pxFirstRoot;
	while (pxNode && pxNode->m_uHash != uHash)
		pxNode = uHash < pxNode->m_uHash ? pxNode->m_pxLower : pxNode->m_pxHigher;
	return pxNode;
}

s32 Kelvo_HashTree::GetIndex(u32 uHash) const
{
	const Kelvo_HashTree_Node* pxNode = Find(uHash);
	return pxNode ? pxNode->m_iIndex : -1;
}

void Kelvo_HashTree::Reset()
{
	FreeAllRecursive(m_pxFirstRoot);
	m_pxFirstRoot = nullptr;
	m_iNumberOfNodes = 0;
	if (m_puHandleList)
		m_puHandleList->Refill();
}

void Kelvo_HashTree::FreeAllRecursive(Kelvo_HashTree_Node* pxNode)
{
	if (!pxNode)
		return;
	FreeAllRecursive(pxNode->m_pxLower);
	FreeAllRecursive(pxNode->m_pxHigher);
	delete pxNode;
}
