/*
 * A binary search tree balanced by chance: insertions and joins draw from the shared generator,
 * weighted by subtree sizes, which keeps the expected depth logarithmic whatever order the keys
 * arrive in. Insertion walks down to an empty link, an equal key or a winning draw, and in the
 * last case rotations lift the new node to that spot. Deletion puts the join of a node's two
 * subtrees in its place. The odds rest on m_uNumberOfNodes being the size of the subtree, so a
 * change of shape must also put the sizes right.
 */
#include "Kelvo/Independent/Core/Kelvo_RandTree.h"

#include "Kelvo/Independent/Core/Kelvo_Handle_List.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"

template <class Key> Kelvo_RandTree<Key>::~Kelvo_RandTree()
{
	FreeAllRecursive(m_pxFirstRoot);
	delete m_puHandleList;
}

template <class Key> double Kelvo_RandTree<Key>::Draw()
{
	// A 31-bit draw divided by 2^31 gives a value from 0 up to but not including 1.
	return double(Kelvo_Random::s_xSharedGenerator.Next()) / 2147483648.0;
}

template <class Key> void Kelvo_RandTree<Key>::AddNode(Node*& rpxLink, const Key& xKey, s32& riIndex)
{
	riIndex = m_puHandleList ? m_puHandleList->GetHandle() : m_iNumberOfNodes;
	++m_iNumberOfNodes;
	rpxLink = new Node(xKey, riIndex);
}

template <class Key> bool Kelvo_RandTree<Key>::InsertKeyRecursive(Node*& rpxLink, const Key& xKey, s32& riIndex)
{
	// Walked down in a loop: the links on the way gain one in size when the key was new.
	Node** ppxLink = &rpxLink;
	Node* apxPath[64];
	u32 uPath = 0;
	bool bPresent = false;
	for (;;)
	{
		Node* pxNode = *ppxLink;
		if (!pxNode)
		{
			AddNode(*ppxLink, xKey, riIndex);
			break;
		}
		if (pxNode->m_xKey == xKey)
		{
			riIndex = pxNode->m_iIndex;
			bPresent = true;
			break;
		}
		// Over a subtree of n nodes the new key takes the top with chance 1/(n+1), the share of
		// one key among n+1: 1/2 over a single node, 1/4 over three.
		if (Draw() < 1.0 / (double(pxNode->m_uNumberOfNodes) + 1.0))
		{
			bPresent = InsertNodeAtRoot(*ppxLink, xKey, riIndex);
			break;
		}
		if (uPath == sizeof(apxPath) / sizeof(apxPath[0]))
		{
			// A path this deep is vanishingly unlikely; the rest of the way recurses.
			bPresent = InsertKeyRecursive(xKey < pxNode->m_xKey ? pxNode->m_pxLower : pxNode->m_pxHigher, xKey, riIndex);
			// This node did not fit on the full path, so it is counted here.
			if (!bPresent)
				++pxNode->m_uNumberOfNodes;
			break;
		}
		apxPath[uPath++] = pxNode;
		ppxLink = xKey < pxNode->m_xKey ? &pxNode->m_pxLower : &pxNode->m_pxHigher;
	}
	// The sizes wait until the key is known to be new; counting on the way down would leave them
	// too high after a duplicate.
	if (!bPresent)
		for (u32 i = 0; i < uPath; ++i)
			++apxPath[i]->m_uNumberOfNodes;
	return bPresent;
}

template <class Key> bool Kelvo_RandTree<Key>::InsertNodeAtRoot(Node*& rpxLink, const Key& xKey, s32& riIndex)
{
	Node* pxNode = rpxLink;
	if (!pxNode)
	{
		AddNode(rpxLink, xKey, riIndex);
		return false;
	}
	if (pxNode->m_xKey == xKey)
	{
		riIndex = pxNode->m_iIndex;
		return true;
	}
	if (xKey < pxNode->m_xKey)
	{
		if (InsertNodeAtRoot(pxNode->m_pxLower, xKey, riIndex))
			return true;
		// The call left the new node as the lower child, and one rotation per level lifts it to
		// this link. A duplicate returns before any rotation, so the shape stays.
		RotateRight(rpxLink);
		return false;
	}
	if (InsertNodeAtRoot(pxNode->m_pxHigher, xKey, riIndex))
		return true;
	RotateLeft(rpxLink);
	return false;
}

template <class Key> void Kelvo_RandTree<Key>::RotateRight(Node*& rpxLink)
{
	Node* pxNode = rpxLink;
	if (!pxNode || !pxNode->m_pxLower)
		return;
	Node* pxChild = pxNode->m_pxLower;
	rpxLink = pxChild;
	pxNode->m_pxLower = pxChild->m_pxHigher;
	pxChild->m_pxHigher = pxNode;
	// The old top is now the child, so its size is settled before that of the new top.
	Resize(pxNode);
	Resize(pxChild);
}

template <class Key> void Kelvo_RandTree<Key>::RotateLeft(Node*& rpxLink)
{
	Node* pxNode = rpxLink;
	if (!pxNode || !pxNode->m_pxHigher)
		return;
	Node* pxChild = pxNode->m_pxHigher;
	rpxLink = pxChild;
	pxNode->m_pxHigher = pxChild->m_pxLower;
	pxChild->m_pxLower = pxNode;
	Resize(pxNode);
	Resize(pxChild);
}

template <class Key> bool Kelvo_RandTree<Key>::DeleteNodeByKeyInternal(Node*& rpxLink, const Key& xKey, s32& riIndex)
{
	Node* pxNode = rpxLink;
	if (!pxNode)
		return false;
	if (pxNode->m_xKey == xKey)
	{
		riIndex = pxNode->m_iIndex;
		rpxLink = JoinNodes(pxNode->m_pxLower, pxNode->m_pxHigher);
		delete pxNode;
		--m_iNumberOfNodes;
		if (rpxLink)
			Resize(rpxLink);
		return true;
	}
	const bool bFound = DeleteNodeByKeyInternal(xKey < pxNode->m_xKey ? pxNode->m_pxLower : pxNode->m_pxHigher, xKey, riIndex);
	if (bFound)
		Resize(pxNode);
	return bFound;
}

// Every key in pxLeft must be below every key in pxRight. Each side supplies the top in proportion
// to its size: with 3 nodes against 1, the left wins with chance 3/4.
template <class Key> typename Kelvo_RandTree<Key>::Node* Kelvo_RandTree<Key>::JoinNodes(Node* pxLeft, Node* pxRight)
{
	if (!pxLeft)
		return pxRight;
	if (!pxRight)
		return pxLeft;
	const double dLeft = double(pxLeft->m_uNumberOfNodes), dRight = double(pxRight->m_uNumberOfNodes);
	if (Draw() < dLeft / (dLeft + dRight))
	{
		pxLeft->m_pxHigher = JoinNodes(pxLeft->m_pxHigher, pxRight);
		Resize(pxLeft);
		return pxLeft;
	}
	pxRight->m_pxLower = JoinNodes(pxLeft, pxRight->m_pxLower);
	Resize(pxRight);
	return pxRight;
}

template <class Key> s32 Kelvo_RandTree<Key>::FindNodeIndexByKeyRecursive(const Node* pxNode, const Key& xKey)
{
	while (pxNode)
	{
		if (pxNode->m_xKey == xKey)
			return pxNode->m_iIndex;
		pxNode = xKey < pxNode->m_xKey ? pxNode->m_pxLower : pxNode->m_pxHigher;
	}
	return -1;
}

template <class Key> typename Kelvo_RandTree<Key>::Node* Kelvo_RandTree<Key>::FindNodeByKey(Node* pxNode, const Key& xKey)
{
	while (pxNode && !(pxNode->m_xKey == xKey))
		pxNode = xKey < pxNode->m_xKey ? pxNode->m_pxLower : pxNode->m_pxHigher;
	return pxNode;
}

template <class Key> typename Kelvo_RandTree<Key>::Node* Kelvo_RandTree<Key>::FindNodeByIndexRecursive(Node* pxNode, s32 iIndex)
{
	// Node, lower subtree, higher subtree: the higher subtree is walked in the loop, the lower recursed.
	while (pxNode)
	{
		if (pxNode->m_iIndex == iIndex)
			return pxNode;
		if (Node* pxFound = FindNodeByIndexRecursive(pxNode->m_pxLower, iIndex))
			return pxFound;
		pxNode = pxNode->m_pxHigher;
	}
	return nullptr;
}

template <class Key> void Kelvo_RandTree<Key>::FreeAllRecursive(Node* pxNode)
{
	while (pxNode)
	{
		FreeAllRecursive(pxNode->m_pxLower);
		Node* pxHigher = pxNode->m_pxHigher;
		delete pxNode;
		pxNode = pxHigher;
	}
}

template <class Key> void Kelvo_RandTree<Key>::Empty()
{
	FreeAllRecursive(m_pxFirstRoot);
	// FreeAllRecursive gets a copy of the pointer, so the root has to be cleared here.
	m_pxFirstRoot = nullptr;
	m_iNumberOfNodes = 0;
	if (m_puHandleList)
		m_puHandleList->Refill();
}

// The member bodies are in this source file, so another key type needs its own instantiation here.
template class Kelvo_RandTree<unsigned int>;
