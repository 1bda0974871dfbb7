#pragma once
// The engine's handle pool: records of one type in blocks of m_uNumberOfElementsPerPool, addressed by
// integer handles (a block's lowest handle plus the record's index in the block). Physics bodies,
// physics objects and the legacy dynamics objects live in such pools.
//
// Taking a handle walks the blocks from the head and takes the next free index of the first block
// that has one; when none has, a block is built (all its records constructed) whose lowest handle is
// the smallest m_iStartHandle + k x (records per block) that no block uses, and linked at the head.
// Within a block the handle released last is handed out next. Looking a handle up checks that it is
// in use and remembers it, so that the next look-up of the same handle is immediate. Records live
// until their block is destroyed (Reset or the pool's end), whatever their handles do.
#include <cassert>
#include <new>

#include "Kelvo/Independent/Core/Kelvo_TrackingHandlePool_Node.h"
#include "Kelvo/Independent/Core/Kelvo_Types.h"

template <class T> class Kelvo_TrackingHandlePool
{
public:
	typedef Kelvo_TrackingHandlePool_Node<T> Node;

	Kelvo_TrackingHandlePool_Node<T>* m_pxHeadOfPoolList = nullptr;
	u32 m_uNumberOfElementsPerPool;
	T* m_pxLastUsedElement = nullptr;
	int m_iHandleOfLastUsedElement = -1;
	int m_iStartHandle;

	explicit Kelvo_TrackingHandlePool(u32 uNumberOfElementsPerPool, int iStartHandle = 0)
		: m_uNumberOfElementsPerPool(uNumberOfElementsPerPool), m_iStartHandle(iStartHandle)
	{
		assert(uNumberOfElementsPerPool > 0);
	}
	~Kelvo_TrackingHandlePool() { Reset(); }
	Kelvo_TrackingHandlePool(const Kelvo_TrackingHandlePool&) = delete;
	Kelvo_TrackingHandlePool& operator=(const Kelvo_TrackingHandlePool&) = delete;

	// A new handle, or -1 when a block was needed and memory ran out.
	int AllocateHandle()
	{
		for (Node* pxNode = m_pxHeadOfPoolList; pxNode; pxNode = pxNode->m_pxNextNode)
		{
			const int iIndex = pxNode->m_pxHandleList->GetHandle();
			if (iIndex >= 0)
				return pxNode->m_iLowestHandle + iIndex;
		}
		Node* pxNode = CreateNode();
		return pxNode ? pxNode->m_iLowestHandle + pxNode->m_pxHandleList->GetHandle() : -1;
	}

	// The record of a handle in use; null for -1 or any handle not in use.
	T* GetElement(int iHandle)
	{
		if (iHandle < 0)
			return nullptr;
		if (iHandle == m_iHandleOfLastUsedElement)
			return m_pxLastUsedElement;
		Node* pxNode = FindNode(iHandle);
		if (!pxNode || !pxNode->m_pxHandleList->IsInUse(iHandle - pxNode->m_iLowestHandle))
			return nullptr;
		m_iHandleOfLastUsedElement = iHandle;
		m_pxLastUsedElement = &pxNode->m_pxElementPool[iHandle - pxNode->m_iLowestHandle];
		return m_pxLastUsedElement;
	}

	// Gives the handle back to its block; a handle not in use is ignored.
	void ReleaseHandle(int iHandle)
	{
		if (iHandle == m_iHandleOfLastUsedElement)
			ForgetLastUsed();
		if (Node* pxNode = FindNode(iHandle))
			pxNode->m_pxHandleList->ReleaseHandle(iHandle - pxNode->m_iLowestHandle);
	}

	// Destroys every block with its records and forgets the last look-up.
	void Reset()
	{
		delete m_pxHeadOfPoolList;
		m_pxHeadOfPoolList = nullptr;
		ForgetLastUsed();
	}

	// Calls fn(handle, record) for every handle in use: block by block from the head, within a block
	// from the last handle in use to the first. fn may release the handle it is given.
	template <typename Fn> void ForEachInUse(Fn fn)
	{
		for (Node* pxNode = m_pxHeadOfPoolList; pxNode; pxNode = pxNode->m_pxNextNode)
			for (int i = pxNode->m_pxHandleList->GetNumberInUse(); i-- > 0;)
			{
				const int iIndex = pxNode->m_pxHandleList->GetInUse(i);
				fn(pxNode->m_iLowestHandle + iIndex, pxNode->m_pxElementPool[iIndex]);
			}
	}

private:
	void ForgetLastUsed()
	{
		m_iHandleOfLastUsedElement = -1;
		m_pxLastUsedElement = nullptr;
	}

	Node* FindNode(int iHandle) const
	{
		for (Node* pxNode = m_pxHeadOfPoolList; pxNode; pxNode = pxNode->m_pxNextNode)
			if (iHandle >= pxNode->m_iLowestHandle &&
				static_cast<s64>(iHandle) < static_cast<s64>(pxNode->m_iLowestHandle) + m_uNumberOfElementsPerPool)
				return pxNode;
		return nullptr;
	}

	// The smallest lowest handle, from the start handle in steps of a block, that no block uses.
	int FreeLowestHandle() const
	{
		for (s64 iCandidate = m_iStartHandle;; iCandidate += m_uNumberOfElementsPerPool)
		{
			bool bUsed = false;
			for (Node* pxNode = m_pxHeadOfPoolList; pxNode && !bUsed; pxNode = pxNode->m_pxNextNode)
				bUsed = pxNode->m_iLowestHandle == iCandidate;
			if (!bUsed)
				return static_cast<int>(iCandidate);
		}
	}

	Node* CreateNode()
	{
		Node* pxNode = new (std::nothrow) Node;
		if (!pxNode)
			return nullptr;
		pxNode->m_pxElementPool = new (std::nothrow) T[m_uNumberOfElementsPerPool];
		pxNode->m_pxHandleList = new (std::nothrow) Kelvo_Tracking_Handle_List(static_cast<int>(m_uNumberOfElementsPerPool));
		if (!pxNode->m_pxElementPool || !pxNode->m_pxHandleList)
		{
			delete pxNode;
			return nullptr;
		}
		pxNode->m_iLowestHandle = FreeLowestHandle();
		pxNode->m_pxNextNode = m_pxHeadOfPoolList;
		m_pxHeadOfPoolList = pxNode;
		return pxNode;
	}
};
