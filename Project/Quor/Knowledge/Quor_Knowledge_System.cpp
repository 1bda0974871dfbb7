#include "Project/Quor/Knowledge/Quor_Knowledge_System.h"

#include <new>

#include "Kelvo/Independent/Core/Kelvo_ResizingMempool.h"
#include "Project/Quor/Knowledge/Quor_Knowledge.h"

template <class T> u32 Quor_Knowledge_System<T>::s_uCurrentKnowledgeID = 0;
template <class T> Kelvo_ResizingMempool* Quor_Knowledge_System<T>::s_pxKnowledgeMempool = nullptr;

template <class T> void Quor_Knowledge_System<T>::CreateKnowledgeMempool()
{
	if (!s_pxKnowledgeMempool)
		s_pxKnowledgeMempool = new Kelvo_ResizingMempool(u32(s_iMempoolPageSize), u32(sizeof(T)));
}

template <class T> void Quor_Knowledge_System<T>::DestroyKnowledgeMempool()
{
	delete s_pxKnowledgeMempool;
	s_pxKnowledgeMempool = nullptr;
}

// Records are cleared as they are taken, so that what a sense leaves unfilled (a blow's distance, the
// threat value no sense sets) reads 0 rather than what the block held before.
template <class T> T* Quor_Knowledge_System<T>::NewKnowledge()
{
	void* pBlock = s_pxKnowledgeMempool ? s_pxKnowledgeMempool->Allocate() : nullptr;
	if (!pBlock)
		return nullptr;
	T* pxKnowledge = new (pBlock) T{};
	pxKnowledge->m_uKnowledgeID = ++s_uCurrentKnowledgeID;
	return pxKnowledge;
}

template <class T> void Quor_Knowledge_System<T>::DeleteKnowledge(T* pxKnowledge)
{
	if (pxKnowledge && s_pxKnowledgeMempool)
		s_pxKnowledgeMempool->Free(pxKnowledge);
}

template class Quor_Knowledge_System<Quor_Knowledge>;
