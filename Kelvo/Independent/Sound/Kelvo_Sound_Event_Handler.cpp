#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Handler.h"

#include "Kelvo/Independent/Sound/Kelvo_Sound_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Sample.h"

namespace
{
// Set while the store deletes everything, so that the samples' destructors leave the tree that is
// being freed alone.
bool g_bShuttingDown = false;
} // namespace

Kelvo_Sound_Event* Kelvo_Sound_Event_Handler::FindEvent(u32 uHash) const
{
	const Kelvo_Sound_Event_Mapping* pxMapping = m_xEventTree.GetDataByHash(uHash, false);
	return pxMapping ? pxMapping->m_pxEvent : nullptr;
}

Kelvo_Sound_Sample* Kelvo_Sound_Event_Handler::FindSample(u32 uHash) const
{
	Kelvo_Sound_Sample* const* ppxSample = m_xSampleTree.GetDataByHash(uHash, false);
	return ppxSample ? *ppxSample : nullptr;
}

bool Kelvo_Sound_Event_Handler::IsEventPermanent(const Kelvo_Sound_Event& rxEvent) const
{
	const Kelvo_Sound_Event_Mapping* pxMapping = m_xEventTree.GetDataByHash(rxEvent.m_uHashID, false);
	return pxMapping && pxMapping->m_pxEvent == &rxEvent && pxMapping->m_bPermanent;
}

void Kelvo_Sound_Event_Handler::AddEventToTree(Kelvo_Sound_Event& rxEvent)
{
	if (m_xEventTree.IsTraversalInProgress() || m_xEventTree.GetDataByHash(rxEvent.m_uHashID, false))
		return;
	if (m_xEventTree.Add(rxEvent.m_uHashID, Kelvo_Sound_Event_Mapping{&rxEvent, false}))
		++rxEvent.m_uMappingCount;
}

bool Kelvo_Sound_Event_Handler::AddEventMappingToTree(u32 uAliasHash, u32 uEventHash)
{
	Kelvo_Sound_Event* pxEvent = FindEvent(uEventHash);
	if (!pxEvent || m_xEventTree.IsTraversalInProgress() || m_xEventTree.GetDataByHash(uAliasHash, false))
		return false;
	if (!m_xEventTree.Add(uAliasHash, Kelvo_Sound_Event_Mapping{pxEvent, false}))
		return false;
	++pxEvent->m_uMappingCount;
	return true;
}

void Kelvo_Sound_Event_Handler::AddSampleToTree(Kelvo_Sound_Sample& rxSample)
{
	if (!m_xSampleTree.IsTraversalInProgress() && !m_xSampleTree.GetDataByHash(rxSample.m_uHashID, false))
		m_xSampleTree.Add(rxSample.m_uHashID, &rxSample);
}

void Kelvo_Sound_Event_Handler::RemoveSampleFromTree(const Kelvo_Sound_Sample& rxSample)
{
	if (g_bShuttingDown || FindSample(rxSample.m_uHashID) != &rxSample)
		return;
	m_xSampleTree.Remove(rxSample.m_uHashID);
}

void Kelvo_Sound_Event_Handler::DiscardEvent(Kelvo_Sound_Event* pxEvent)
{
	if (!pxEvent)
		return;
	if (FindEvent(pxEvent->m_uHashID) == pxEvent)
		m_xEventTree.Remove(pxEvent->m_uHashID);
	delete pxEvent;
}

void Kelvo_Sound_Event_Handler::SetResetPoint()
{
	m_xEventTree.Traverse([this](u32 uHash, Kelvo_Sound_Event_Mapping* px) { FlagEventAsPermanent(uHash, px); });
	m_xSampleTree.Traverse([this](u32 uHash, Kelvo_Sound_Sample** ppx) { FlagSampleAsPermanent(uHash, ppx); });
}

// Events first: a level event may list level samples, never the other way round.
void Kelvo_Sound_Event_Handler::DeleteNonPermanent()
{
	m_xEventTree.Traverse([this](u32 uHash, Kelvo_Sound_Event_Mapping* px) { DeleteNonPermanentEvent(uHash, px); });
	m_xSampleTree.Traverse([this](u32 uHash, Kelvo_Sound_Sample** ppx) { DeleteNonPermanentSample(uHash, ppx); });
}

void Kelvo_Sound_Event_Handler::DeleteAll()
{
	g_bShuttingDown = true;
	m_xEventTree.Traverse([this](u32 uHash, Kelvo_Sound_Event_Mapping* px) { DeleteEvent(uHash, px); });
	m_xEventTree.Reset();
	m_xSampleTree.Traverse([this](u32 uHash, Kelvo_Sound_Sample** ppx) { DeleteSample(uHash, ppx); });
	m_xSampleTree.Reset();
	g_bShuttingDown = false;
}

void Kelvo_Sound_Event_Handler::FlagEventAsPermanent(u32, Kelvo_Sound_Event_Mapping* pxMapping)
{
	pxMapping->m_bPermanent = true;
}

void Kelvo_Sound_Event_Handler::FlagSampleAsPermanent(u32, Kelvo_Sound_Sample** ppxSample)
{
	(*ppxSample)->m_bPermanent = true;
}

// An event goes with its last entry; the entries are removed when the walk ends.
void Kelvo_Sound_Event_Handler::DeleteNonPermanentEvent(u32 uHash, Kelvo_Sound_Event_Mapping* pxMapping)
{
	if (pxMapping->m_bPermanent)
		return;
	DeleteEvent(uHash, pxMapping);
	m_xEventTree.Remove(uHash);
}

// The sample's destructor queues the removal of its entry.
void Kelvo_Sound_Event_Handler::DeleteNonPermanentSample(u32 uHash, Kelvo_Sound_Sample** ppxSample)
{
	if (!(*ppxSample)->m_bPermanent)
		DeleteSample(uHash, ppxSample);
}

void Kelvo_Sound_Event_Handler::DeleteEvent(u32, Kelvo_Sound_Event_Mapping* pxMapping)
{
	Kelvo_Sound_Event* pxEvent = pxMapping->m_pxEvent;
	pxMapping->m_pxEvent = nullptr;
	if (pxEvent && --pxEvent->m_uMappingCount == 0)
		delete pxEvent;
}

// The entry still names the sample while its destructor runs, so that a reset's deletion can queue the
// entry's removal; the walk's end removes it.
void Kelvo_Sound_Event_Handler::DeleteSample(u32, Kelvo_Sound_Sample** ppxSample) { delete *ppxSample; }
