#pragma once
// A search tree of data items keyed by a 32-bit hash (a name hash, a GUID, a move ID): a node's
// lower side holds smaller hashes, its higher side larger ones, and no two nodes share a hash. The
// tree is not balanced; keys are hashes and spread well. Each node holds its item by value, so
// freeing a node destroys the item.
//
// A lookup may go on into a chain of parent trees (the shape, animation and text stores chain their
// per-level trees to the global ones). While a traversal runs, additions are refused and removals
// wait until it ends, so the visited function may ask for any removal, its own node's included.
#include "Kelvo/Independent/Core/Kelvo_Types.h"
#include <cassert>
#include <new>
#include <utility>

template <class T> struct Kelvo_TemplateHashTree_Node
{
	u32 m_uHash;
	T m_xData;
	Kelvo_TemplateHashTree_Node* m_pxLower;
	Kelvo_TemplateHashTree_Node* m_pxHigher;
};

template <class T> class Kelvo_TemplateHashTree
{
public:
	typedef Kelvo_TemplateHashTree_Node<T> Node;

	Kelvo_TemplateHashTree()
		: m_pxFirstRoot(nullptr), m_iNumberOfNodes(0), m_bTraversalInProgress(false), m_pxDeletionHashList(nullptr),
		  m_uNumberOfNodesToDelete(0), m_pxParentTree(nullptr)
	{
	}
	~Kelvo_TemplateHashTree()
	{
		Reset();
		delete[] m_pxDeletionHashList;
	}
	Kelvo_TemplateHashTree(const Kelvo_TemplateHashTree&) = delete;
	Kelvo_TemplateHashTree& operator=(const Kelvo_TemplateHashTree&) = delete;

	// False (and the item is dropped) while a traversal runs, when the hash is already present or
	// when no node memory could be had.
	bool Add(u32 uHash, T xData)
	{
		if (m_bTraversalInProgress)
			return false;
		Node** ppxLink = &m_pxFirstRoot;
		while (*ppxLink)
		{
			if ((*ppxLink)->m_uHash == uHash)
				return false;
			ppxLink = uHash < (*ppxLink)->m_uHash ? &(*ppxLink)->m_pxLower : &(*ppxLink)->m_pxHigher;
		}
		*ppxLink = new (std::nothrow) Node{uHash, std::move(xData), nullptr, nullptr};
		if (!*ppxLink)
			return false;
		++m_iNumberOfNodes;
		return true;
	}

	// The item with this hash, searched in this tree and, when asked, in the chain of parent trees.
	T* GetDataByHash(u32 uHash, bool bSearchParents) const
	{
		for (const Kelvo_TemplateHashTree* pxTree = this; pxTree; pxTree = bSearchParents ? pxTree->m_pxParentTree : nullptr)
		{
			if (Node* pxNode = pxTree->FindNode(uHash))
				return &pxNode->m_xData;
		}
		return nullptr;
	}

	// During a traversal the removal is queued (true); otherwise the node goes at once (false when
	// there is none).
	bool Remove(u32 uHash)
	{
		if (m_bTraversalInProgress)
			return QueueRemoval(uHash);
		return RemoveNow(uHash);
	}

	// Calls fn(hash, T*) on every node, lower subtree, higher subtree, then the node; applies the
	// removals asked for meanwhile when the outermost traversal ends.
	template <class Fn> void Traverse(Fn&& fn)
	{
		const bool bOutermost = BeginTraversal();
		VisitPostOrder(m_pxFirstRoot, [&fn](Node* pxNode) {
			fn(pxNode->m_uHash, &pxNode->m_xData);
			return true;
		});
		EndTraversal(bOutermost);
	}
	// As Traverse with fn(hash, T*, pUser) -> bool, stopping at the first call that answers false.
	// True when every node was visited.
	template <class Fn> bool Traverse(Fn&& fn, void* pUser)
	{
		const bool bOutermost = BeginTraversal();
		const bool bCompleted = VisitPostOrder(
			m_pxFirstRoot, [&fn, pUser](Node* pxNode) { return fn(pxNode->m_uHash, &pxNode->m_xData, pUser); });
		EndTraversal(bOutermost);
		return bCompleted;
	}

	// Frees every node (and so every item).
	void Reset()
	{
		assert(!m_bTraversalInProgress);
		FreeAllRecursive(m_pxFirstRoot);
		m_pxFirstRoot = nullptr;
		m_iNumberOfNodes = 0;
	}
	// Frees a subtree, lower side, higher side, then the node.
	static void FreeAllRecursive(Node* pxNode)
	{
		if (!pxNode)
			return;
		FreeAllRecursive(pxNode->m_pxLower);
		FreeAllRecursive(pxNode->m_pxHigher);
		delete pxNode;
	}

	void SetParentTree(Kelvo_TemplateHashTree* pxParent) { m_pxParentTree = pxParent; }
	Kelvo_TemplateHashTree* GetParentTree() const { return m_pxParentTree; }
	int GetNumberOfNodes() const { return m_iNumberOfNodes; }
	bool IsTraversalInProgress() const { return m_bTraversalInProgress; }

private:
	Node* FindNode(u32 uHash) const
	{
		Node* pxNode = m_pxFirstRoot;
		while (pxNode && pxNode->m_uHash != uHash)
			pxNode = uHash < pxNode->m_uHash ? pxNode->m_pxLower : pxNode->m_pxHigher;
		return pxNode;
	}

	// A node with at most one child gives way to that child. With two, the lower child takes its
	// place when the count is odd and the higher one when it is even (alternating keeps repeated
	// removals from leaning the tree one way), and the other child's subtree is hung back under it.
	bool RemoveNow(u32 uHash)
	{
		Node** ppxLink = &m_pxFirstRoot;
		while (*ppxLink && (*ppxLink)->m_uHash != uHash)
			ppxLink = uHash < (*ppxLink)->m_uHash ? &(*ppxLink)->m_pxLower : &(*ppxLink)->m_pxHigher;
		Node* pxNode = *ppxLink;
		if (!pxNode)
			return false;
		Node* pxReplacement = pxNode->m_pxLower ? pxNode->m_pxLower : pxNode->m_pxHigher;
		Node* pxOther = nullptr;
		if (pxNode->m_pxLower && pxNode->m_pxHigher)
		{
			const bool bOdd = (m_iNumberOfNodes & 1) != 0;
			pxReplacement = bOdd ? pxNode->m_pxLower : pxNode->m_pxHigher;
			pxOther = bOdd ? pxNode->m_pxHigher : pxNode->m_pxLower;
		}
		*ppxLink = pxReplacement;
		if (pxOther)
			HangSubtree(pxReplacement, pxOther);
		--m_iNumberOfNodes;
		delete pxNode;
		return true;
	}
	static void HangSubtree(Node* pxFrom, Node* pxSubtree)
	{
		for (;;)
		{
			Node*& rpxChild = pxFrom->m_uHash >= pxSubtree->m_uHash ? pxFrom->m_pxLower : pxFrom->m_pxHigher;
			if (!rpxChild)
			{
				rpxChild = pxSubtree;
				return;
			}
			pxFrom = rpxChild;
		}
	}

	// The list grows by doubling, so that a traversal that removes every node stays linear.
	bool QueueRemoval(u32 uHash)
	{
		if (m_uNumberOfNodesToDelete == m_uDeletionListCapacity)
		{
			const u32 uCapacity = m_uDeletionListCapacity ? 2 * m_uDeletionListCapacity : 8;
			u32* puGrown = new (std::nothrow) u32[uCapacity];
			if (!puGrown)
				return false;
			for (u32 i = 0; i < m_uNumberOfNodesToDelete; ++i)
				puGrown[i] = m_pxDeletionHashList[i];
			delete[] m_pxDeletionHashList;
			m_pxDeletionHashList = puGrown;
			m_uDeletionListCapacity = uCapacity;
		}
		m_pxDeletionHashList[m_uNumberOfNodesToDelete++] = uHash;
		return true;
	}

	// A traversal started from inside another (a visited function walking the same tree) leaves
	// the mark and the queued removals to the outer one, which alone may free nodes safely.
	bool BeginTraversal()
	{
		const bool bOutermost = !m_bTraversalInProgress;
		m_bTraversalInProgress = true;
		return bOutermost;
	}
	void EndTraversal(bool bOutermost)
	{
		if (!bOutermost)
			return;
		m_bTraversalInProgress = false;
		for (u32 i = 0; i < m_uNumberOfNodesToDelete; ++i)
			RemoveNow(m_pxDeletionHashList[i]);
		delete[] m_pxDeletionHashList;
		m_pxDeletionHashList = nullptr;
		m_uNumberOfNodesToDelete = 0;
		m_uDeletionListCapacity = 0;
	}

	template <class Visit> static bool VisitPostOrder(Node* pxNode, Visit&& fnVisit)
	{
		if (!pxNode)
			return true;
		return VisitPostOrder(pxNode->m_pxLower, fnVisit) && VisitPostOrder(pxNode->m_pxHigher, fnVisit) &&
			   fnVisit(pxNode);
	}

	Node* m_pxFirstRoot;
	int m_iNumberOfNodes;
	bool m_bTraversalInProgress;
	u32* m_pxDeletionHashList;
	u32 m_uNumberOfNodesToDelete;
	Kelvo_TemplateHashTree* m_pxParentTree;
	u32 m_uDeletionListCapacity = 0;
};
