#pragma once
// A doubly linked list of object pointers (head, tail, count). Node memory comes from an optional
// supply function and goes back through the matching return function, so that a user can keep its
// nodes in a pool; without them nodes come from the general heap. The list owns its nodes, never the
// objects.
#include "Kelvo/Independent/Core/Kelvo_Types.h"
#include <cassert>
#include <new>

template <class T> struct Kelvo_List_Node
{
	T* m_pxObject;
	Kelvo_List_Node* m_pxPrev;
	Kelvo_List_Node* m_pxNext;
};

template <class T> class Kelvo_List
{
public:
	typedef Kelvo_List_Node<T> Node;
	// Supplies memory for one node (null when there is none); takes it back.
	typedef void* (*MemSupplyFn)();
	typedef void (*MemReturnFn)(void*);

	explicit Kelvo_List(MemSupplyFn pfnSupply = nullptr, MemReturnFn pfnReturn = nullptr)
		: m_pxHead(nullptr), m_pxTail(nullptr), m_pMemSupplyFuncPtr(pfnSupply), m_pMemReturnFuncPtr(pfnReturn),
		  m_iNumEntries(0)
	{
		assert(!pfnSupply == !pfnReturn);
	}
	// Walks from the head and gives every node back.
	~Kelvo_List() { RemoveAll(); }
	Kelvo_List(const Kelvo_List&) = delete;
	Kelvo_List& operator=(const Kelvo_List&) = delete;
	// Moving hands the nodes over (a list held by value in a hash tree is moved in).
	Kelvo_List(Kelvo_List&& rxOther) noexcept
		: m_pxHead(rxOther.m_pxHead), m_pxTail(rxOther.m_pxTail), m_pMemSupplyFuncPtr(rxOther.m_pMemSupplyFuncPtr),
		  m_pMemReturnFuncPtr(rxOther.m_pMemReturnFuncPtr), m_iNumEntries(rxOther.m_iNumEntries)
	{
		rxOther.m_pxHead = rxOther.m_pxTail = nullptr;
		rxOther.m_iNumEntries = 0;
	}

	// The node supply may only change while the list is empty.
	void SetMemoryFunctions(MemSupplyFn pfnSupply, MemReturnFn pfnReturn)
	{
		assert(m_iNumEntries == 0 && !pfnSupply == !pfnReturn);
		m_pMemSupplyFuncPtr = pfnSupply;
		m_pMemReturnFuncPtr = pfnReturn;
	}

	// Each adding operation returns the new node, or null when no node memory could be had.
	Node* AddHead(T* pxObject) { return Link(NewNode(pxObject), nullptr, m_pxHead); }
	Node* AddTail(T* pxObject) { return Link(NewNode(pxObject), m_pxTail, nullptr); }
	// Before pxBefore; a null pxBefore adds at the tail.
	Node* InsertBefore(Node* pxBefore, T* pxObject)
	{
		return pxBefore ? Link(NewNode(pxObject), pxBefore->m_pxPrev, pxBefore) : AddTail(pxObject);
	}

	void RemoveNode(Node* pxNode)
	{
		assert(pxNode && m_iNumEntries > 0);
		(pxNode->m_pxPrev ? pxNode->m_pxPrev->m_pxNext : m_pxHead) = pxNode->m_pxNext;
		(pxNode->m_pxNext ? pxNode->m_pxNext->m_pxPrev : m_pxTail) = pxNode->m_pxPrev;
		--m_iNumEntries;
		FreeNode(pxNode);
	}
	// Removes the first node (from the head) that holds the object; false when none does.
	bool Remove(const T* pxObject)
	{
		Node* pxNode = Find(pxObject);
		if (pxNode)
			RemoveNode(pxNode);
		return pxNode != nullptr;
	}
	void RemoveAll()
	{
		Node* pxNode = m_pxHead;
		while (pxNode)
		{
			Node* pxNext = pxNode->m_pxNext;
			FreeNode(pxNode);
			pxNode = pxNext;
		}
		m_pxHead = m_pxTail = nullptr;
		m_iNumEntries = 0;
	}

	Node* Find(const T* pxObject) const
	{
		for (Node* pxNode = m_pxHead; pxNode; pxNode = pxNode->m_pxNext)
		{
			if (pxNode->m_pxObject == pxObject)
				return pxNode;
		}
		return nullptr;
	}

	Node* GetHead() const { return m_pxHead; }
	Node* GetTail() const { return m_pxTail; }
	int GetNumEntries() const { return m_iNumEntries; }
	bool IsEmpty() const { return m_iNumEntries == 0; }

private:
	Node* NewNode(T* pxObject)
	{
		void* pMemory = m_pMemSupplyFuncPtr ? m_pMemSupplyFuncPtr() : ::operator new(sizeof(Node), std::nothrow);
		return pMemory ? new (pMemory) Node{pxObject, nullptr, nullptr} : nullptr;
	}
	void FreeNode(Node* pxNode)
	{
		if (m_pMemReturnFuncPtr)
			m_pMemReturnFuncPtr(pxNode);
		else
			::operator delete(pxNode);
	}
	Node* Link(Node* pxNode, Node* pxPrev, Node* pxNext)
	{
		if (!pxNode)
			return nullptr;
		pxNode->m_pxPrev = pxPrev;
		pxNode->m_pxNext = pxNext;
		(pxPrev ? pxPrev->m_pxNext : m_pxHead) = pxNode;
		(pxNext ? pxNext->m_pxPrev : m_pxTail) = pxNode;
		++m_iNumEntries;
		return pxNode;
	}

	Node* m_pxHead;
	Node* m_pxTail;
	MemSupplyFn m_pMemSupplyFuncPtr;
	MemReturnFn m_pMemReturnFuncPtr;
	int m_iNumEntries;
};
