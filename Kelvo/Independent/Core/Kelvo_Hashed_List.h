#pragma once
// A list of objects bucketed by a 32-bit key (an entity's GUID): bucket = key & (size - 1), the size
// a power of two, a new node pushed at its bucket's head. Walks (Kelvo_Hashed_List_It and
// Kelvo_Hashed_List_ConstIt) raise an iteration count; while one is running a removal only marks the
// node deleted, and the nodes so marked are freed when the last walk ends, so that the code a walk
// calls may remove any object, the current one included. Lookups and walks pass over marked nodes.
//
// The key of an object is Kelvo_Hashed_List_Key<T>::Get, by default its GetGuid(); a record keyed by
// something else specialises the key. The list owns its nodes, never the objects.
#include "Kelvo/Independent/Core/Kelvo_Types.h"
#include <cassert>
#include <new>

template <class T> struct Kelvo_Hashed_List_Key
{
	static u32 Get(const T& rxObject) { return rxObject.GetGuid(); }
};

template <class T> struct Kelvo_Hashed_List_Node
{
	T* m_pxObject;
	Kelvo_Hashed_List_Node* m_pxNext;
	bool m_bDeleted;
};

template <class T, bool bConst> class Kelvo_Hashed_List_Iterator;

template <class T> class Kelvo_Hashed_List
{
public:
	typedef Kelvo_Hashed_List_Node<T> Node;

	explicit Kelvo_Hashed_List(u32 uHashSize)
		: m_ppxHeadOfList(new Node*[uHashSize]()), m_uHashSize(uHashSize), m_uNumIterationsInProgress(0),
		  m_bHasDeletedNodes(false)
	{
		assert(uHashSize != 0 && (uHashSize & (uHashSize - 1)) == 0);
	}
	// Frees the nodes left in the list and the bucket array.
	~Kelvo_Hashed_List()
	{
		assert(m_uNumIterationsInProgress == 0);
		for (u32 i = 0; i < m_uHashSize; ++i)
			FreeChain(m_ppxHeadOfList[i]);
		delete[] m_ppxHeadOfList;
	}
	Kelvo_Hashed_List(const Kelvo_Hashed_List&) = delete;
	Kelvo_Hashed_List& operator=(const Kelvo_Hashed_List&) = delete;

	// Frees every node and empties every bucket without looking at the objects, which may be gone
	// already. Not during a walk.
	void RemoveAll()
	{
		assert(m_uNumIterationsInProgress == 0);
		for (u32 i = 0; i < m_uHashSize; ++i)
		{
			FreeChain(m_ppxHeadOfList[i]);
			m_ppxHeadOfList[i] = nullptr;
		}
		m_bHasDeletedNodes = false;
	}

	// False only when no node memory could be had.
	bool Add(T* pxObject)
	{
		assert(pxObject);
		Node*& rpxHead = m_ppxHeadOfList[Bucket(Kelvo_Hashed_List_Key<T>::Get(*pxObject))];
		Node* pxNode = new (std::nothrow) Node{pxObject, rpxHead, false};
		if (!pxNode)
			return false;
		rpxHead = pxNode;
		return true;
	}

	// The first object of the key's bucket with that key whose node is not marked deleted.
	T* Find(u32 uKey) const
	{
		return Find(uKey, [](const T&) { return true; });
	}
	// As Find, passing over objects that fnAccept(const T&) refuses (an entity marked destroyed).
	template <class Accept> T* Find(u32 uKey, Accept&& fnAccept) const
	{
		for (Node* pxNode = m_ppxHeadOfList[Bucket(uKey)]; pxNode; pxNode = pxNode->m_pxNext)
		{
			if (!pxNode->m_bDeleted && Kelvo_Hashed_List_Key<T>::Get(*pxNode->m_pxObject) == uKey &&
				fnAccept(static_cast<const T&>(*pxNode->m_pxObject)))
				return pxNode->m_pxObject;
		}
		return nullptr;
	}

	// Takes the object out: at once, or, while a walk runs, by marking its node until the last walk
	// ends. False when the object has no live node in its bucket.
	bool Remove(const T* pxObject)
	{
		assert(pxObject);
		Node** ppxLink = &m_ppxHeadOfList[Bucket(Kelvo_Hashed_List_Key<T>::Get(*pxObject))];
		while (*ppxLink && ((*ppxLink)->m_pxObject != pxObject || (*ppxLink)->m_bDeleted))
			ppxLink = &(*ppxLink)->m_pxNext;
		if (!*ppxLink)
		{
			CheckNotFiledElsewhere(pxObject);
			return false;
		}
		if (m_uNumIterationsInProgress != 0)
		{
			(*ppxLink)->m_bDeleted = true;
			m_bHasDeletedNodes = true;
			return true;
		}
		Node* pxNode = *ppxLink;
		*ppxLink = pxNode->m_pxNext;
		delete pxNode;
		return true;
	}

	u32 GetHashSize() const { return m_uHashSize; }
	u32 GetNumIterationsInProgress() const { return m_uNumIterationsInProgress; }
	Node* GetBucketHead(u32 uHashIndex) const { return m_ppxHeadOfList[uHashIndex]; }

private:
	friend class Kelvo_Hashed_List_Iterator<T, false>;
	friend class Kelvo_Hashed_List_Iterator<T, true>;

	u32 Bucket(u32 uKey) const { return uKey & (m_uHashSize - 1); }

	// The walk counter is bookkeeping, not content: a walk over a const list still counts.
	void BeginIteration() const { ++m_uNumIterationsInProgress; }
	void EndIteration() const
	{
		assert(m_uNumIterationsInProgress != 0);
		if (--m_uNumIterationsInProgress == 0 && m_bHasDeletedNodes)
			FreeDeletedNodes();
	}
	void FreeDeletedNodes() const
	{
		for (u32 i = 0; i < m_uHashSize; ++i)
		{
			Node** ppxLink = &m_ppxHeadOfList[i];
			while (Node* pxNode = *ppxLink)
			{
				if (!pxNode->m_bDeleted)
				{
					ppxLink = &pxNode->m_pxNext;
					continue;
				}
				*ppxLink = pxNode->m_pxNext;
				delete pxNode;
			}
		}
		m_bHasDeletedNodes = false;
	}
	static void FreeChain(Node* pxNode)
	{
		while (pxNode)
		{
			Node* pxNext = pxNode->m_pxNext;
			delete pxNode;
			pxNode = pxNext;
		}
	}

	// An object removed from a bucket it is not in has had its key changed while filed: the
	// checking build looks through every bucket to catch that.
	void CheckNotFiledElsewhere([[maybe_unused]] const T* pxObject) const
	{
#ifdef KELVO_HEAVY_CHECKS
		for (u32 i = 0; i < m_uHashSize; ++i)
		{
			for (const Node* pxNode = m_ppxHeadOfList[i]; pxNode; pxNode = pxNode->m_pxNext)
				assert(pxNode->m_bDeleted || pxNode->m_pxObject != pxObject);
		}
#endif
	}

	Node** m_ppxHeadOfList;
	u32 m_uHashSize;
	mutable u32 m_uNumIterationsInProgress;
	mutable bool m_bHasDeletedNodes;
};
