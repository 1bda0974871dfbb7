#pragma once
// A walk of a classified list: buckets in ascending classification, each from its head, passing
// over nodes marked deleted; unclassified objects are not visited. Constructing the walk begins it
// (the list's iteration count + 1, then the unclassified part is sorted in); destroying it ends it,
// and the last walk to end frees what was removed meanwhile. The walk moves on from a node that stays
// in place until then, so the code it calls may remove or delete the current object.
#include "Kelvo/Independent/Core/Kelvo_Classified_List.h"

template <class T> class Kelvo_Classified_List_It
{
public:
	explicit Kelvo_Classified_List_It(Kelvo_Classified_List<T>& rxList)
		: m_pxList(&rxList), m_pxCurrentClassificationNode(nullptr), m_pxCurrentObjectNode(nullptr)
	{
		rxList.BeginIteration();
		m_pxCurrentClassificationNode = rxList.GetClassificationList();
		if (m_pxCurrentClassificationNode)
			m_pxCurrentObjectNode = m_pxCurrentClassificationNode->m_pxClassifiedList;
		SkipDeleted();
	}
	~Kelvo_Classified_List_It() { m_pxList->EndIteration(); }
	Kelvo_Classified_List_It(const Kelvo_Classified_List_It&) = delete;
	Kelvo_Classified_List_It& operator=(const Kelvo_Classified_List_It&) = delete;

	bool Done() const { return m_pxCurrentObjectNode == nullptr; }
	T* GetCurrent() const
	{
		assert(m_pxCurrentObjectNode);
		return m_pxCurrentObjectNode->m_pxObject;
	}
	u32 GetCurrentClassification() const
	{
		assert(m_pxCurrentClassificationNode);
		return m_pxCurrentClassificationNode->m_uClassification;
	}
	void Next()
	{
		assert(m_pxCurrentObjectNode);
		m_pxCurrentObjectNode = m_pxCurrentObjectNode->m_pxNext;
		SkipDeleted();
	}

private:
	// Moves on to the first node that is not marked deleted, across buckets.
	void SkipDeleted()
	{
		while (m_pxCurrentClassificationNode)
		{
			while (m_pxCurrentObjectNode && m_pxCurrentObjectNode->m_bDeleted)
				m_pxCurrentObjectNode = m_pxCurrentObjectNode->m_pxNext;
			if (m_pxCurrentObjectNode)
				return;
			m_pxCurrentClassificationNode = m_pxCurrentClassificationNode->m_pxNext;
			if (m_pxCurrentClassificationNode)
				m_pxCurrentObjectNode = m_pxCurrentClassificationNode->m_pxClassifiedList;
		}
	}

	Kelvo_Classified_List<T>* m_pxList;
	Kelvo_Classification_Node<T>* m_pxCurrentClassificationNode;
	Kelvo_Classified_Node<T>* m_pxCurrentObjectNode;
};
