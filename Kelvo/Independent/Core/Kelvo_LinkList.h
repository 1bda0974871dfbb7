#pragma once
// A doubly linked list of values, front to back, each element allocated on its own and owned by the
// list.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

template <class T> struct Kelvo_ListElt
{
	Kelvo_ListElt* m_pxNext;
	Kelvo_ListElt* m_pxPrev;
	T m_xData;
};

template <class T> class Kelvo_LinkList
{
public:
	typedef Kelvo_ListElt<T> Elt;

	Kelvo_LinkList() = default;
	~Kelvo_LinkList() { RemoveAll(); }
	Kelvo_LinkList(const Kelvo_LinkList&) = delete;
	Kelvo_LinkList& operator=(const Kelvo_LinkList&) = delete;

	void PushBack(const T& rxData)
	{
		Elt* pxElt = new Elt{nullptr, m_pxBack, rxData};
		(m_pxBack ? m_pxBack->m_pxNext : m_pxFront) = pxElt;
		m_pxBack = pxElt;
	}
	// The first element holding the value, or null.
	Elt* Find(const T& rxData) const
	{
		for (Elt* pxElt = m_pxFront; pxElt; pxElt = pxElt->m_pxNext)
			if (pxElt->m_xData == rxData)
				return pxElt;
		return nullptr;
	}
	void Remove(Elt* pxElt)
	{
		(pxElt->m_pxPrev ? pxElt->m_pxPrev->m_pxNext : m_pxFront) = pxElt->m_pxNext;
		(pxElt->m_pxNext ? pxElt->m_pxNext->m_pxPrev : m_pxBack) = pxElt->m_pxPrev;
		delete pxElt;
	}
	void RemoveAll()
	{
		while (m_pxFront)
			Remove(m_pxFront);
	}
	u32 Count() const
	{
		u32 uCount = 0;
		for (const Elt* pxElt = m_pxFront; pxElt; pxElt = pxElt->m_pxNext)
			++uCount;
		return uCount;
	}

	Elt* m_pxBack = nullptr;
	Elt* m_pxFront = nullptr;
};
