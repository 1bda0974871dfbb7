/*
 * Manages one shared pool of contact records. Each function copes with a missing pool, so calls
 * outside the span from Initialise to Shutdown have no effect.
 */
#include "Kelvo/Independent/Physics/Kelvo_Physics_Contact.h"

#include <new>

#include "Kelvo/Independent/Core/Kelvo_ResizingMempool.h"
#include "Kelvo/Independent/Core/Kelvo_ResizingMempool_Node.h"

Kelvo_ResizingMempool* Kelvo_Physics_Contact::s_pxContactPool = nullptr;

void Kelvo_Physics_Contact::Initialise()
{
	// A second call must not replace, and so leak, a live pool.
	if (!s_pxContactPool)
		s_pxContactPool = new (std::nothrow) Kelvo_ResizingMempool(kuContactsPerBlock, sizeof(Kelvo_Physics_Contact));
}

void Kelvo_Physics_Contact::Reset()
{
	if (!s_pxContactPool)
		return;
	const Kelvo_ResizingMempool_Node* pxFirst = s_pxContactPool->GetHeadOfPoolList();
	if (pxFirst && pxFirst->m_uNumberOfAllocatedBlocks == 0)
		s_pxContactPool->FreeAll();
}

void Kelvo_Physics_Contact::Shutdown()
{
	delete s_pxContactPool;
	// Cleared so that later calls see no pool and Initialise can build a new one.
	s_pxContactPool = nullptr;
}

Kelvo_Physics_Contact* Kelvo_Physics_Contact::Create()
{
	if (!s_pxContactPool)
		return nullptr;
	Kelvo_Physics_Contact* pxContact = static_cast<Kelvo_Physics_Contact*>(s_pxContactPool->Allocate());
	if (!pxContact)
		return nullptr;
	pxContact->m_bBroken = false;
	// A reused element may still hold its last owner's links.
	pxContact->m_pxPrev = nullptr;
	pxContact->m_pxNext = nullptr;
	return pxContact;
}

void Kelvo_Physics_Contact::Destroy(Kelvo_Physics_Contact* pxContact)
{
	if (s_pxContactPool && pxContact)
		s_pxContactPool->Free(pxContact);
}
