#pragma once
// A randomised binary search tree from keys to indices: a new key becomes the root of the subtree it
// enters with a chance of 1 / (size + 1), and a deletion joins the removed node's subtrees choosing
// each root with a chance by its size. Whatever the order of the keys (effect ids arrive in strictly
// increasing order), the tree keeps the shape of a random search tree, so searching, insertion and
// deletion take expected logarithmic time. Every choice draws from the engine's shared generator.
//
// The operations work on a link: the place holding a subtree's root (the root field or a node's
// lower or higher field), so that an operation can replace the subtree's root. A new node's index is
// the node count before it was added, or the next index of the handle list when there is one (-1
// once it is used up).
//
// Built for unsigned int (Kelvo_RandTree.cpp instantiates it).
#include "Kelvo/Independent/Core/Kelvo_RandTree_Node.h"

class Kelvo_Handle_List;

template <class Key> class Kelvo_RandTree
{
public:
	typedef Kelvo_RandTree_Node<Key> Node;

	Node* m_pxFirstRoot = nullptr;
	Kelvo_Handle_List* m_puHandleList = nullptr; // owned; none for the effect handler
	s32 m_iNumberOfNodes = 0;
	s32 m_iMaximumNodes = 0x7FFFFFFF;

	Kelvo_RandTree() = default;
	~Kelvo_RandTree();
	Kelvo_RandTree(const Kelvo_RandTree&) = delete;
	Kelvo_RandTree& operator=(const Kelvo_RandTree&) = delete;

	// A leaf with the key, size 1 and the next index at the (empty) link.
	void AddNode(Node*& rpxLink, const Key& xKey, s32& riIndex);
	// Randomised insertion; true when the key was there already (its index reported, nothing changed).
	bool InsertKeyRecursive(Node*& rpxLink, const Key& xKey, s32& riIndex);
	// Inserts the key and rotates it up to the subtree's root; true when it was there already.
	bool InsertNodeAtRoot(Node*& rpxLink, const Key& xKey, s32& riIndex);
	void RotateRight(Node*& rpxLink);
	void RotateLeft(Node*& rpxLink);
	// Removes the key; true when it was found, with its index reported.
	bool DeleteNodeByKeyInternal(Node*& rpxLink, const Key& xKey, s32& riIndex);
	// The randomised join of two subtrees, every key of the left below every key of the right.
	Node* JoinNodes(Node* pxLeft, Node* pxRight);
	static s32 FindNodeIndexByKeyRecursive(const Node* pxNode, const Key& xKey);
	static Node* FindNodeByKey(Node* pxNode, const Key& xKey);
	// The first node, visiting a node, then its lower subtree, then its higher one, with the index.
	static Node* FindNodeByIndexRecursive(Node* pxNode, s32 iIndex);
	static void FreeAllRecursive(Node* pxNode);

	// The operations at the root.
	bool Insert(const Key& xKey, s32& riIndex) { return InsertKeyRecursive(m_pxFirstRoot, xKey, riIndex); }
	bool Delete(const Key& xKey, s32& riIndex) { return DeleteNodeByKeyInternal(m_pxFirstRoot, xKey, riIndex); }
	s32 Find(const Key& xKey) const { return FindNodeIndexByKeyRecursive(m_pxFirstRoot, xKey); }
	Node* FindByIndex(s32 iIndex) const { return FindNodeByIndexRecursive(m_pxFirstRoot, iIndex); }
	// The node of a key (nodes stay where they are while they live), null when it is absent.
	Node* FindNode(const Key& xKey) const { return FindNodeByKey(m_pxFirstRoot, xKey); }
	// Frees every node; a handle list hands out 0, 1, 2 ... again.
	void Empty();

	static u32 SizeOf(const Node* pxNode) { return pxNode ? pxNode->m_uNumberOfNodes : 0; }

private:
	static void Resize(Node* pxNode) { pxNode->m_uNumberOfNodes = SizeOf(pxNode->m_pxLower) + SizeOf(pxNode->m_pxHigher) + 1; }
	// A draw of the shared generator as (v >> 1) / 2^31, in [0, 1).
	static double Draw();
};
