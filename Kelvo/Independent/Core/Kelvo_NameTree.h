#pragma once
// A search tree of names, each with an index: names added in turn get the node count before them as
// their index (0, 1, 2, ...), or, with a handle list, the next handle of the list. A name already in
// the tree keeps its index. The tree holds at most its maximum of names.
//
// With m_bIgnoreExtensions set, names compare with letter case folded, and a stored name that has a
// '.' is compared only up to and including its last '.': "Envs\Demo.wii" is found as "envs\demo.WII"
// and as "Envs\Demo.bik".
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Handle_List;

class Kelvo_NameTree
{
public:
	Kelvo_NameTree(s32 iMaxNodes, Kelvo_Handle_List* pxHandleList, bool bIgnoreExtensions);
	~Kelvo_NameTree();
	Kelvo_NameTree(const Kelvo_NameTree&) = delete;
	Kelvo_NameTree& operator=(const Kelvo_NameTree&) = delete;

	// The name's index, the name added when it is new; -1 when it is new and the tree is full (or the
	// handle list has none free), or for a null name.
	s32 AddName(const char* szName);
	// The index of the name, or -1.
	s32 FindIndex(const char* szName) const;
	// The name stored with the index, or null: the tree is searched depth first (a node, then its lower
	// subtree, then its higher one).
	const char* FindNodeNameByIndexRecursive(s32 iIndex) const;
	// Every name removed; a handle list gets its indexes back.
	void Reset();
	s32 GetNumberOfNodes() const { return m_iNumberOfNodes; }

private:
	struct Node
	{
		char* m_szName;
		s32 m_iIndex;
		Node* m_pxLower;
		Node* m_pxHigher;
	};

	// Where the name is, or the link where it would go.
	Node* const* FindLink(const char* szName) const;
	int Compare(const char* szName, const char* szStored) const;
	static const char* FindInNode(const Node* pxNode, s32 iIndex);
	void FreeNode(Node* pxNode);

	Node* m_pxRoot = nullptr;
	s32 m_iNumberOfNodes = 0;
	s32 m_iMaxNodes;
	Kelvo_Handle_List* m_pxHandleList;
	bool m_bIgnoreExtensions;
};
