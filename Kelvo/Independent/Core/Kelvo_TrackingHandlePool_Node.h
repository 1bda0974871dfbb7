#pragma once
// One block of a Kelvo_TrackingHandlePool: its records, the list of its local indices with those in
// use, the handle of its first record and the next block. Deleting a block destroys its records,
// releases its handle list and deletes the blocks chained after it.
#include "Kelvo/Independent/Core/Kelvo_Tracking_Handle_List.h"

template <class T> class Kelvo_TrackingHandlePool_Node
{
public:
	T* m_pxElementPool = nullptr;
	Kelvo_Tracking_Handle_List* m_pxHandleList = nullptr;
	int m_iLowestHandle = 0;
	Kelvo_TrackingHandlePool_Node* m_pxNextNode = nullptr;

	Kelvo_TrackingHandlePool_Node() = default;
	Kelvo_TrackingHandlePool_Node(const Kelvo_TrackingHandlePool_Node&) = delete;
	Kelvo_TrackingHandlePool_Node& operator=(const Kelvo_TrackingHandlePool_Node&) = delete;
	// The chain after this block is deleted in a loop, so that a long chain cannot exhaust the stack.
	~Kelvo_TrackingHandlePool_Node()
	{
		delete[] m_pxElementPool;
		delete m_pxHandleList;
		Kelvo_TrackingHandlePool_Node* pxNode = m_pxNextNode;
		while (pxNode)
		{
			Kelvo_TrackingHandlePool_Node* pxNext = pxNode->m_pxNextNode;
			pxNode->m_pxNextNode = nullptr;
			delete pxNode;
			pxNode = pxNext;
		}
	}
};
