#pragma once
// Walks of a hashed list: buckets in ascending index, each from its head, passing over nodes marked
// deleted. Constructing a walk begins it (the list's iteration count + 1) and positions it on the
// first live node; destroying it ends it, and the last walk to end frees the marked nodes. An object
// added during a walk is visited only when it lands in a bucket the walk has not reached yet.
//
// Kelvo_Hashed_List_It hands out T*, Kelvo_Hashed_List_ConstIt const T*.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include <type_traits>

template <class T, bool bConst> class Kelvo_Hashed_List_Iterator
{
public:
	typedef std::conditional_t<bConst, const Kelvo_Hashed_List<T>, Kelvo_Hashed_List<T>> List;
	typedef std::conditional_t<bConst, const T, T> Object;
	typedef Kelvo_Hashed_List_Node<T> Node;

	explicit Kelvo_Hashed_List_Iterator(List& rxList)
		: m_pxList(&rxList), m_uHashIndex(0), m_pxCurrentNode(rxList.GetBucketHead(0))
	{
		rxList.BeginIteration();
		SkipDeleted();
	}
	~Kelvo_Hashed_List_Iterator() { m_pxList->EndIteration(); }
	Kelvo_Hashed_List_Iterator(const Kelvo_Hashed_List_Iterator&) = delete;
	Kelvo_Hashed_List_Iterator& operator=(const Kelvo_Hashed_List_Iterator&) = delete;

	bool Done() const { return m_pxCurrentNode == nullptr; }
	Object* GetCurrent() const
	{
		assert(m_pxCurrentNode);
		return m_pxCurrentNode->m_pxObject;
	}
	void Next()
	{
		assert(m_pxCurrentNode);
		m_pxCurrentNode = m_pxCurrentNode->m_pxNext;
		SkipDeleted();
	}

private:
	// Moves on to the first node that is not marked deleted, across buckets.
	void SkipDeleted()
	{
		for (;;)
		{
			while (m_pxCurrentNode && m_pxCurrentNode->m_bDeleted)
				m_pxCurrentNode = m_pxCurrentNode->m_pxNext;
			if (m_pxCurrentNode || ++m_uHashIndex >= m_pxList->GetHashSize())
				return;
			m_pxCurrentNode = m_pxList->GetBucketHead(m_uHashIndex);
		}
	}

	List* m_pxList;
	u32 m_uHashIndex;
	Node* m_pxCurrentNode;
};

template <class T> using Kelvo_Hashed_List_It = Kelvo_Hashed_List_Iterator<T, false>;
template <class T> using Kelvo_Hashed_List_ConstIt = Kelvo_Hashed_List_Iterator<T, true>;
