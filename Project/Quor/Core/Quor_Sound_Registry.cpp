/*
 * Keeps the list of live noises, whose records come from a pool made in Initialise. RegisterSound
 * adds at the head, and both expiry in Update and Clear go through RemoveEntry, so that the list
 * and the pool stay in step.
 */
#include "Project/Quor/Core/Quor_Sound_Registry.h"

#include <new>

#include "Kelvo/Independent/Core/Kelvo_ResizingMempool.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"

Quor_Sound_Registry::~Quor_Sound_Registry()
{
	Clear();
	delete m_pxEntryMempool;
}

void Quor_Sound_Registry::Initialise()
{
	if (!m_pxEntryMempool)
		m_pxEntryMempool = new Kelvo_ResizingMempool(u32(s_iMempoolPageSize), u32(sizeof(SoundEntry)));
}

void Quor_Sound_Registry::Update()
{
	const f32 fTimeslice = Kelvo_Timers::s_fGameTime;
	for (auto* pxNode = m_xEntryList.GetHead(); pxNode;)
	{
		auto* pxNext = pxNode->m_pxNext;
		pxNode->m_pxObject->m_fLifeTime -= fTimeslice;
		// Exactly 0 still counts as alive: at 0.5 s a frame, a sound of 2.0 s survives four
		// updates and leaves on the fifth.
		if (pxNode->m_pxObject->m_fLifeTime < 0.0f)
			RemoveEntry(pxNode);
		pxNode = pxNext;
	}
}

void Quor_Sound_Registry::Shutdown()
{
	Clear();
	delete m_pxEntryMempool;
	// Null, so that the destructor's delete does nothing and a later Initialise makes a new pool.
	m_pxEntryMempool = nullptr;
}

void Quor_Sound_Registry::RegisterSound(u32 uSourceGuid, u32 uClassification, const Kelvo_Vector_3& xPosition,
										f32 fRange, u32 uSoundType)
{
	void* pBlock = m_pxEntryMempool ? m_pxEntryMempool->Allocate() : nullptr;
	if (!pBlock)
		return;
	SoundEntry* pxEntry =
		new (pBlock) SoundEntry{uSourceGuid, uClassification, xPosition, fRange, uSoundType, s_fSoundDuration};
	// The list did not take the record, so its block goes back to the pool.
	if (!m_xEntryList.AddHead(pxEntry))
		m_pxEntryMempool->Free(pxEntry);
}

void Quor_Sound_Registry::Clear()
{
	while (m_xEntryList.GetHead())
		RemoveEntry(m_xEntryList.GetHead());
}

void Quor_Sound_Registry::RemoveEntry(Kelvo_List<SoundEntry>::Node* pxNode)
{
	SoundEntry* pxEntry = pxNode->m_pxObject;
	m_xEntryList.RemoveNode(pxNode);
	if (m_pxEntryMempool)
		m_pxEntryMempool->Free(pxEntry);
}
