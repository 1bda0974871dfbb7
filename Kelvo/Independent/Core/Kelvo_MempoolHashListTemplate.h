#pragma once
// A singly linked list of records keyed by a 32-bit hash, whose nodes (the key, the link and the
// record held in place) come from a resizing pool: new nodes go to the head, a lookup walks from the
// head and compares keys only, and a removed node goes straight back to its block (a block is freed
// when its last node returns). The physics world's pairings live in one.
//
// Records are plain: a node's record is value-initialised when the node is added, and never
// destructed.
#include <new>
#include <type_traits>

#include "Kelvo/Independent/Core/Kelvo_ResizingMempool.h"

template <class T> class Kelvo_MempoolHashListTemplate_Node
{
public:
	u32 m_uHash;
	Kelvo_MempoolHashListTemplate_Node* m_pxNext;
	T m_xData;
};

template <class T> class Kelvo_MempoolHashListTemplate
{
	static_assert(std::is_trivially_destructible_v<T>, "records are never destructed");

public:
	typedef Kelvo_MempoolHashListTemplate_Node<T> Node;

	Kelvo_ResizingMempool m_xMempool;
	Node* m_pxHead = nullptr;

	explicit Kelvo_MempoolHashListTemplate(u32 uNodesPerBlock) : m_xMempool(uNodesPerBlock, sizeof(Node)) {}
	Kelvo_MempoolHashListTemplate(const Kelvo_MempoolHashListTemplate&) = delete;
	Kelvo_MempoolHashListTemplate& operator=(const Kelvo_MempoolHashListTemplate&) = delete;

	// The first node with the key, or null.
	Node* Find(u32 uHash) const
	{
		for (Node* pxNode = m_pxHead; pxNode; pxNode = pxNode->m_pxNext)
			if (pxNode->m_uHash == uHash)
				return pxNode;
		return nullptr;
	}
	// A new node with the key at the head, or null when no block can be had.
	Node* Add(u32 uHash)
	{
		void* pMemory = m_xMempool.Allocate();
		if (!pMemory)
			return nullptr;
		m_pxHead = ::new (pMemory) Node{uHash, m_pxHead, T()};
		return m_pxHead;
	}
	// Unlinks the node (found by the link that points at it) and returns it to the pool.
	void Remove(Node*& rpxLink)
	{
		Node* pxNode = rpxLink;
		rpxLink = pxNode->m_pxNext;
		m_xMempool.Free(pxNode);
	}
	// Calls fnBefore(record) and removes the node, for every node whose record fnMatch(record)
	// accepts, from the head.
	template <class Match, class Before> void RemoveIf(Match&& fnMatch, Before&& fnBefore)
	{
		Node** ppxLink = &m_pxHead;
		while (Node* pxNode = *ppxLink)
		{
			if (!fnMatch(pxNode->m_xData))
			{
				ppxLink = &pxNode->m_pxNext;
				continue;
			}
			fnBefore(pxNode->m_xData);
			Remove(*ppxLink);
		}
	}
	Node* GetHead() const { return m_pxHead; }
};
