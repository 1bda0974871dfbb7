#pragma once
// A list of objects bucketed by their 16-bit classification and walked in ascending classification:
// the entity registries that the entity system updates and draws in order. An object is filed first
// in the unclassified part (entities are filed by base constructors, before the derived constructor
// sets the classification) and is sorted into its bucket by the next insertion or walk once its
// classification is no longer 0; objects still at 0 are never walked.
//
// While a walk (Kelvo_Classified_List_It) runs, removing an object of a bucket only marks its node
// deleted; when the last walk ends the marked nodes are freed and emptied buckets dropped. Adding
// back, during a walk, an object whose node is only marked revives that node instead of filing the
// object twice. Nodes come from the pools of Kelvo_ClassifiedList_System.
//
// An object's classification is Kelvo_Classified_List_Traits<T>::GetClassification, by default its
// GetClassification(); an object that can be marked destroyed (IsReadyToBeDestroyed()) is never
// revived. The list owns its nodes, never the objects.
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include <cassert>
#include <new>

template <class T> struct Kelvo_Classified_List_Traits
{
	static u16 GetClassification(const T& rxObject) { return rxObject.GetClassification(); }
	static bool IsDestroyed(const T& rxObject)
	{
		if constexpr (requires { rxObject.IsReadyToBeDestroyed(); })
			return rxObject.IsReadyToBeDestroyed();
		else
			return false;
	}
};

// An entry.
template <class T> struct Kelvo_Classified_Node
{
	T* m_pxObject;
	Kelvo_Classified_Node* m_pxNext;
	bool m_bDeleted;
};

// A bucket: the entries of one classification, most recently sorted in first.
template <class T> struct Kelvo_Classification_Node
{
	u32 m_uClassification;
	Kelvo_Classification_Node* m_pxNext;
	Kelvo_Classified_Node<T>* m_pxClassifiedList;
};

template <class T> class Kelvo_Classified_List_It;

template <class T> class Kelvo_Classified_List
{
public:
	typedef Kelvo_Classified_Node<T> ClassifiedNode;
	typedef Kelvo_Classification_Node<T> ClassificationNode;
	typedef Kelvo_Classified_List_Traits<T> Traits;
	static_assert(sizeof(ClassifiedNode) <= Kelvo_ClassifiedList_System::NODE_SIZE);
	static_assert(sizeof(ClassificationNode) <= Kelvo_ClassifiedList_System::NODE_SIZE);

	Kelvo_Classified_List() : m_pxClassificationList(nullptr), m_pxUnclassifiedList(nullptr), m_uNumIterationsInProgress(0) {}
	// Gives every node back to the pools; after the pools' shutdown they are gone already.
	~Kelvo_Classified_List()
	{
		assert(m_uNumIterationsInProgress == 0);
		if (Kelvo_ClassifiedList_System::IsInitialised())
			FreeAll();
	}
	Kelvo_Classified_List(const Kelvo_Classified_List&) = delete;
	Kelvo_Classified_List& operator=(const Kelvo_Classified_List&) = delete;

	// Sorts in first; then either revives the object's marked node (during a walk) or pushes a new
	// node at the head of the unclassified part. Outside a walk an object added twice is filed twice.
	// False only when no node could be had.
	bool Add(T* pxObject)
	{
		assert(pxObject);
		FileUnclassified();
		if (m_uNumIterationsInProgress != 0 && Revive(pxObject))
			return true;
		void* pMemory = Kelvo_ClassifiedList_System::AllocateClassifiedNode();
		if (!pMemory)
			return false;
		m_pxUnclassifiedList = new (pMemory) ClassifiedNode{pxObject, m_pxUnclassifiedList, false};
		return true;
	}

	// Looks in the bucket of the object's classification, then in the unclassified part. A bucket's
	// node is marked during a walk, else freed (with its bucket when that empties); an unclassified
	// node is always freed at once. False when the object has no live node.
	bool Remove(const T* pxObject)
	{
		assert(pxObject);
		ClassificationNode* pxBucket = FindBucket(Traits::GetClassification(*pxObject));
		if ((pxBucket && RemoveFromBucket(pxBucket, pxObject)) || RemoveFromUnclassified(pxObject))
			return true;
		CheckNotFiledElsewhere(pxObject);
		return false;
	}

	// Moves every unclassified entry whose object now has a classification to the head of its
	// bucket (made in its sorted place when missing); the others stay in order.
	void FileUnclassified()
	{
		ClassifiedNode** ppxLink = &m_pxUnclassifiedList;
		while (ClassifiedNode* pxNode = *ppxLink)
		{
			const u32 uClassification = Traits::GetClassification(*pxNode->m_pxObject);
			ClassificationNode* pxBucket = uClassification != 0 ? FindOrCreateBucket(uClassification) : nullptr;
			if (!pxBucket)
			{
				ppxLink = &pxNode->m_pxNext;
				continue;
			}
			*ppxLink = pxNode->m_pxNext;
			pxNode->m_pxNext = pxBucket->m_pxClassifiedList;
			pxBucket->m_pxClassifiedList = pxNode;
		}
	}

	// The first object with a live node, buckets first, then the unclassified part, for which
	// fnMatch(const T&) is true; null when none.
	template <class Match> T* FindIf(Match&& fnMatch) const
	{
		for (const ClassificationNode* pxBucket = m_pxClassificationList; pxBucket; pxBucket = pxBucket->m_pxNext)
		{
			if (T* pxFound = FindInChain(pxBucket->m_pxClassifiedList, fnMatch))
				return pxFound;
		}
		return FindInChain(m_pxUnclassifiedList, fnMatch);
	}

	u32 GetNumIterationsInProgress() const { return m_uNumIterationsInProgress; }
	ClassificationNode* GetClassificationList() const { return m_pxClassificationList; }
	ClassifiedNode* GetUnclassifiedList() const { return m_pxUnclassifiedList; }

private:
	friend class Kelvo_Classified_List_It<T>;

	void BeginIteration()
	{
		++m_uNumIterationsInProgress;
		FileUnclassified();
	}
	void EndIteration()
	{
		assert(m_uNumIterationsInProgress != 0);
		if (--m_uNumIterationsInProgress == 0 && m_bHasDeletedNodes)
			FreeDeletedNodes();
	}

	bool Revive(const T* pxObject)
	{
		if (Traits::IsDestroyed(*pxObject))
			return false;
		ClassificationNode* pxBucket = FindBucket(Traits::GetClassification(*pxObject));
		for (ClassifiedNode* pxNode = pxBucket ? pxBucket->m_pxClassifiedList : nullptr; pxNode; pxNode = pxNode->m_pxNext)
		{
			if (pxNode->m_pxObject == pxObject)
			{
				pxNode->m_bDeleted = false;
				return true;
			}
		}
		return false;
	}

	bool RemoveFromBucket(ClassificationNode* pxBucket, const T* pxObject)
	{
		ClassifiedNode** ppxLink = FindLiveLink(&pxBucket->m_pxClassifiedList, pxObject);
		if (!*ppxLink)
			return false;
		if (m_uNumIterationsInProgress != 0)
		{
			(*ppxLink)->m_bDeleted = true;
			m_bHasDeletedNodes = true;
			return true;
		}
		Unlink(ppxLink);
		if (!pxBucket->m_pxClassifiedList)
			FreeBucket(pxBucket);
		return true;
	}
	bool RemoveFromUnclassified(const T* pxObject)
	{
		ClassifiedNode** ppxLink = FindLiveLink(&m_pxUnclassifiedList, pxObject);
		if (!*ppxLink)
			return false;
		Unlink(ppxLink);
		return true;
	}
	static ClassifiedNode** FindLiveLink(ClassifiedNode** ppxLink, const T* pxObject)
	{
		while (*ppxLink && ((*ppxLink)->m_pxObject != pxObject || (*ppxLink)->m_bDeleted))
			ppxLink = &(*ppxLink)->m_pxNext;
		return ppxLink;
	}
	static void Unlink(ClassifiedNode** ppxLink)
	{
		ClassifiedNode* pxNode = *ppxLink;
		*ppxLink = pxNode->m_pxNext;
		Kelvo_ClassifiedList_System::FreeClassifiedNode(pxNode);
	}
	template <class Match> static T* FindInChain(ClassifiedNode* pxNode, Match& fnMatch)
	{
		for (; pxNode; pxNode = pxNode->m_pxNext)
		{
			if (!pxNode->m_bDeleted && fnMatch(static_cast<const T&>(*pxNode->m_pxObject)))
				return pxNode->m_pxObject;
		}
		return nullptr;
	}

	ClassificationNode* FindBucket(u32 uClassification) const
	{
		ClassificationNode* pxBucket = m_pxClassificationList;
		while (pxBucket && pxBucket->m_uClassification < uClassification)
			pxBucket = pxBucket->m_pxNext;
		return pxBucket && pxBucket->m_uClassification == uClassification ? pxBucket : nullptr;
	}
	// Null only when a new bucket was needed and no node could be had.
	ClassificationNode* FindOrCreateBucket(u32 uClassification)
	{
		ClassificationNode** ppxLink = &m_pxClassificationList;
		while (*ppxLink && (*ppxLink)->m_uClassification < uClassification)
			ppxLink = &(*ppxLink)->m_pxNext;
		if (*ppxLink && (*ppxLink)->m_uClassification == uClassification)
			return *ppxLink;
		void* pMemory = Kelvo_ClassifiedList_System::AllocateClassificationNode();
		if (!pMemory)
			return nullptr;
		*ppxLink = new (pMemory) ClassificationNode{uClassification, *ppxLink, nullptr};
		return *ppxLink;
	}
	void FreeBucket(ClassificationNode* pxBucket)
	{
		ClassificationNode** ppxLink = &m_pxClassificationList;
		while (*ppxLink != pxBucket)
			ppxLink = &(*ppxLink)->m_pxNext;
		*ppxLink = pxBucket->m_pxNext;
		Kelvo_ClassifiedList_System::FreeClassificationNode(pxBucket);
	}

	// After the last walk: frees the marked nodes and drops the buckets they emptied.
	void FreeDeletedNodes()
	{
		ClassificationNode** ppxBucketLink = &m_pxClassificationList;
		while (ClassificationNode* pxBucket = *ppxBucketLink)
		{
			ClassifiedNode** ppxLink = &pxBucket->m_pxClassifiedList;
			while (*ppxLink)
			{
				if ((*ppxLink)->m_bDeleted)
					Unlink(ppxLink);
				else
					ppxLink = &(*ppxLink)->m_pxNext;
			}
			if (pxBucket->m_pxClassifiedList)
			{
				ppxBucketLink = &pxBucket->m_pxNext;
				continue;
			}
			*ppxBucketLink = pxBucket->m_pxNext;
			Kelvo_ClassifiedList_System::FreeClassificationNode(pxBucket);
		}
		m_bHasDeletedNodes = false;
	}
	void FreeAll()
	{
		while (m_pxUnclassifiedList)
			Unlink(&m_pxUnclassifiedList);
		while (ClassificationNode* pxBucket = m_pxClassificationList)
		{
			while (pxBucket->m_pxClassifiedList)
				Unlink(&pxBucket->m_pxClassifiedList);
			m_pxClassificationList = pxBucket->m_pxNext;
			Kelvo_ClassifiedList_System::FreeClassificationNode(pxBucket);
		}
	}

	// An object removed from where it is not filed has had its classification changed after it
	// was sorted in: the checking build looks through every bucket to catch that.
	void CheckNotFiledElsewhere([[maybe_unused]] const T* pxObject) const
	{
#ifdef KELVO_HEAVY_CHECKS
		assert(!FindIf([pxObject](const T& rxObject) { return &rxObject == pxObject; }));
#endif
	}

	ClassificationNode* m_pxClassificationList;
	ClassifiedNode* m_pxUnclassifiedList;
	u32 m_uNumIterationsInProgress;
	// Set when a node was marked during a walk, so that ending a walk sweeps only when needed.
	bool m_bHasDeletedNodes = false;
};
