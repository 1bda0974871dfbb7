#pragma once
// A hashed list and a classified list holding the same objects: the root entity registries, where
// lookups by GUID use the hashed half and ordered walks the classified half. Adding and removing go
// to both halves, each with its own walk rule (a removal during a walk of either half is deferred
// in that half).
#include "Kelvo/Independent/Core/Kelvo_Classified_List.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"

template <class T> class Kelvo_Combined_List
{
public:
	explicit Kelvo_Combined_List(u32 uHashSize) : m_xHashedList(uHashSize) {}

	// False, with the object in neither half, when a node could not be had.
	bool Add(T* pxObject)
	{
		if (!m_xHashedList.Add(pxObject))
			return false;
		if (m_xClassifiedList.Add(pxObject))
			return true;
		m_xHashedList.Remove(pxObject);
		return false;
	}
	// True when either half held the object.
	bool Remove(const T* pxObject)
	{
		const bool bHashed = m_xHashedList.Remove(pxObject);
		const bool bClassified = m_xClassifiedList.Remove(pxObject);
		return bHashed || bClassified;
	}

	T* Find(u32 uGuid) const { return m_xHashedList.Find(uGuid); }
	template <class Accept> T* Find(u32 uGuid, Accept&& fnAccept) const
	{
		return m_xHashedList.Find(uGuid, fnAccept);
	}

	Kelvo_Hashed_List<T>& GetHashedList() { return m_xHashedList; }
	const Kelvo_Hashed_List<T>& GetHashedList() const { return m_xHashedList; }
	Kelvo_Classified_List<T>& GetClassifiedList() { return m_xClassifiedList; }

private:
	Kelvo_Hashed_List<T> m_xHashedList;
	Kelvo_Classified_List<T> m_xClassifiedList;
};
