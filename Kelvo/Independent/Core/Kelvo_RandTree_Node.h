#pragma once
// One node of a randomised search tree: its key, the index it carries, its two subtrees and the size
// of the subtree it roots (itself included). Each node is a heap block of its tree.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

template <class Key> class Kelvo_RandTree_Node
{
public:
	Key m_xKey;
	s32 m_iIndex;
	Kelvo_RandTree_Node* m_pxLower = nullptr;
	Kelvo_RandTree_Node* m_pxHigher = nullptr;
	u32 m_uNumberOfNodes = 1;

	Kelvo_RandTree_Node(const Key& xKey, s32 iIndex) : m_xKey(xKey), m_iIndex(iIndex) {}
};
