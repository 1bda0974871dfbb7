/*
 * Creates two node pools on the heap and passes each allocate or free call to its own pool,
 * testing that pool's static pointer first.
 */
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"

#include "Kelvo/Independent/Core/Kelvo_ResizingMempool.h"
#include <new>

Kelvo_ResizingMempool* Kelvo_ClassifiedList_System::s_pxClassifiedNodePool = nullptr;
Kelvo_ResizingMempool* Kelvo_ClassifiedList_System::s_pxClassificationNodePool = nullptr;

void Kelvo_ClassifiedList_System::Initialise()
{
	// Each pool is tested on its own, so a repeated call keeps a pool whose nodes are in use and
	// makes only one that is missing, as after a failed nothrow new.
	if (!s_pxClassifiedNodePool)
		s_pxClassifiedNodePool = new (std::nothrow) Kelvo_ResizingMempool(CLASSIFIED_NODES_PER_BLOCK, NODE_SIZE);
	if (!s_pxClassificationNodePool)
		s_pxClassificationNodePool =
			new (std::nothrow) Kelvo_ResizingMempool(CLASSIFICATION_NODES_PER_BLOCK, NODE_SIZE);
}

void Kelvo_ClassifiedList_System::Shutdown()
{
	delete s_pxClassifiedNodePool;
	delete s_pxClassificationNodePool;
	// Null again, so that late frees are ignored and Initialise can build new pools.
	s_pxClassifiedNodePool = nullptr;
	s_pxClassificationNodePool = nullptr;
}

bool Kelvo_ClassifiedList_System::IsInitialised()
{
	// One pool alone counts as not initialised.
	return s_pxClassifiedNodePool && s_pxClassificationNodePool;
}

void* Kelvo_ClassifiedList_System::AllocateClassificationNode()
{
	return s_pxClassificationNodePool ? s_pxClassificationNodePool->Allocate() : nullptr;
}

void Kelvo_ClassifiedList_System::FreeClassificationNode(void* pNode)
{
	if (s_pxClassificationNodePool)
		s_pxClassificationNodePool->Free(pNode);
}

void* Kelvo_ClassifiedList_System::AllocateClassifiedNode()
{
	return s_pxClassifiedNodePool ? s_pxClassifiedNodePool->Allocate() : nullptr;
}

void Kelvo_ClassifiedList_System::FreeClassifiedNode(void* pNode)
{
	if (s_pxClassifiedNodePool)
		s_pxClassifiedNodePool->Free(pNode);
}
