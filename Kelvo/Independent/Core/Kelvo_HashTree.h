#pragma once
// The engine's hash-to-index tree: an unbalanced binary search tree from a 32-bit name hash to a small
// integer, the slot of the item in its owner's fixed array (shape meshes, particle templates,
// fragment types). A smaller hash goes to the lower side, an equal or larger one to the higher side.
// A new node's index is the number of nodes so far or, when the tree has a handle list, the next
// index that list hands out (0, 1, 2, ... from a fresh or reset list; -1 once it is used up).
//
// The owner keeps the invariant that its item at slot k is the one whose node has index k. Lookups
// walk the tree and allocate nothing. No lock: trees are filled by the loading thread and read by
// the main thread after the load.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Handle_List;

struct Kelvo_HashTree_Node
{
	u32 m_uHash;
	s32 m_iIndex;
	Kelvo_HashTree_Node* m_pxLower;
	Kelvo_HashTree_Node* m_pxHigher;
};

class Kelvo_HashTree
{
public:
	static constexpr s32 kiUnlimited = 0x7FFFFFFF;

	// At most iMaximumNodes nodes; with iHandles > 0 the indices come from a handle list of that many.
	explicit Kelvo_HashTree(s32 iMaximumNodes = kiUnlimited, s32 iHandles = 0);
	// Frees every node and the handle list.
	~Kelvo_HashTree();
	Kelvo_HashTree(const Kelvo_HashTree&) = delete;
	Kelvo_HashTree& operator=(const Kelvo_HashTree&) = delete;

	// The node of the hash, added where the search ends when there is none (rbAdded tells which). Null,
	// adding nothing, when the tree holds its maximum or no node memory can be had.
	Kelvo_HashTree_Node* FindOrAdd(u32 uHash, bool& rbAdded);
	// The node of the hash, or null.
	const Kelvo_HashTree_Node* Find(u32 uHash) const;
	// The index of the hash's node, or -1.
	s32 GetIndex(u32 uHash) const;
	// Frees every node: root null, no nodes; a handle list hands out 0, 1, 2, ... again.
	void Reset();
	// Frees a subtree: the lower side, the higher side, then the node.
	static void FreeAllRecursive(Kelvo_HashTree_Node* pxNode);

	s32 GetNumberOfNodes() const { return m_iNumberOfNodes; }

	Kelvo_HashTree_Node* m_pxFirstRoot = nullptr;
	Kelvo_Handle_List* m_puHandleList = nullptr;
	s32 m_iNumberOfNodes = 0;
	s32 m_iMaximumNodes;
};
