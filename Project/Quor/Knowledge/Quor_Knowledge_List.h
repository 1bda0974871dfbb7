#pragma once
// Walks over the senses' record lists, one form for the bucketed lists of vision and touch (bucket 0
// to 3, each from its head) and one for hearing's list (from its head), so that every query and
// every removal visits records in the order the senses promise: of equal matches the first visited
// wins. Removed records go back to the shared pool.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_List.h"
#include "Project/Quor/Knowledge/Quor_Knowledge.h"
#include "Project/Quor/Knowledge/Quor_Knowledge_System.h"

typedef Kelvo_Hashed_List<Quor_Knowledge> Quor_Knowledge_HashedList;
typedef Kelvo_List<Quor_Knowledge> Quor_Knowledge_List;
typedef Quor_Knowledge_System<Quor_Knowledge> Quor_Knowledge_Pool;

// fnVisit(Quor_Knowledge&) returns true to stop the walk.
template <class Visit> void Quor_ForEachKnowledge(Quor_Knowledge_HashedList& rxList, Visit&& fnVisit)
{
	for (Kelvo_Hashed_List_It<Quor_Knowledge> xIt(rxList); !xIt.Done(); xIt.Next())
		if (fnVisit(*xIt.GetCurrent()))
			return;
}
template <class Visit> void Quor_ForEachKnowledge(Quor_Knowledge_List& rxList, Visit&& fnVisit)
{
	for (auto* pxNode = rxList.GetHead(); pxNode; pxNode = pxNode->m_pxNext)
		if (fnVisit(*pxNode->m_pxObject))
			return;
}

// The first record that fnMatch(const Quor_Knowledge&) accepts, or null.
template <class List, class Match> Quor_Knowledge* Quor_FindKnowledge(List& rxList, Match&& fnMatch)
{
	Quor_Knowledge* pxFound = nullptr;
	Quor_ForEachKnowledge(rxList, [&](Quor_Knowledge& rxKnowledge) {
		if (fnMatch(static_cast<const Quor_Knowledge&>(rxKnowledge)))
			pxFound = &rxKnowledge;
		return pxFound != nullptr;
	});
	return pxFound;
}

template <class List> Quor_Knowledge* Quor_FindKnowledgeOnGuid(List& rxList, u32 uGuid)
{
	return Quor_FindKnowledge(rxList, [uGuid](const Quor_Knowledge& rxK) { return rxK.m_uSourceGuid == uGuid; });
}
template <class List> Quor_Knowledge* Quor_FindKnowledgeWithID(List& rxList, u32 uID)
{
	return Quor_FindKnowledge(rxList, [uID](const Quor_Knowledge& rxK) { return rxK.m_uKnowledgeID == uID; });
}

// The accepted record whose position is nearest the point (squared distances, starting from 1.0e30);
// only a strictly nearer record replaces the best.
template <class List, class Accept>
Quor_Knowledge* Quor_FindClosestKnowledge(List& rxList, const Kelvo_Vector_3& xFrom, Accept&& fnAccept)
{
	Quor_Knowledge* pxBest = nullptr;
	f32 fBest = 1.0e30f;
	Quor_ForEachKnowledge(rxList, [&](Quor_Knowledge& rxKnowledge) {
		const f32 fDistance = (rxKnowledge.m_xPosition - xFrom).MagnitudeSquared();
		if (fDistance < fBest && fnAccept(static_cast<const Quor_Knowledge&>(rxKnowledge)))
		{
			fBest = fDistance;
			pxBest = &rxKnowledge;
		}
		return false;
	});
	return pxBest;
}

// Removes the record from a bucketed list (during a walk too) and returns it to the pool.
inline void Quor_RemoveKnowledge(Quor_Knowledge_HashedList& rxList, Quor_Knowledge* pxKnowledge)
{
	rxList.Remove(pxKnowledge);
	Quor_Knowledge_Pool::DeleteKnowledge(pxKnowledge);
}

// Every record back to the pool, the list left empty.
inline void Quor_RemoveAllKnowledge(Quor_Knowledge_HashedList& rxList)
{
	Quor_ForEachKnowledge(rxList, [&rxList](Quor_Knowledge& rxKnowledge) {
		Quor_RemoveKnowledge(rxList, &rxKnowledge);
		return false;
	});
}
inline void Quor_RemoveAllKnowledge(Quor_Knowledge_List& rxList)
{
	Quor_ForEachKnowledge(rxList, [](Quor_Knowledge& rxKnowledge) {
		Quor_Knowledge_Pool::DeleteKnowledge(&rxKnowledge);
		return false;
	});
	rxList.RemoveAll();
}

// Each record ages by the time slice; those whose age reaches the duration are forgotten.
inline void Quor_AgeKnowledge(Quor_Knowledge_HashedList& rxList, f32 fTimeslice, f32 fDuration)
{
	Quor_ForEachKnowledge(rxList, [&](Quor_Knowledge& rxKnowledge) {
		rxKnowledge.m_fAge += fTimeslice;
		if (rxKnowledge.m_fAge >= fDuration)
			Quor_RemoveKnowledge(rxList, &rxKnowledge);
		return false;
	});
}
