/*
 * Hands out phonons by GUID and decides each frame which of them hold an event instance. The step
 * takes an instance when an active phonon comes within hearing, refreshes its parameters, triggers
 * its event if the rules allow, and gives the instance back once the phonon is unheard or switched
 * off. Allocation shares its GUID counter with the phonon system.
 */
#include "Kelvo/Independent/Sound/Kelvo_Phonon_Handler.h"

#include "Kelvo/Independent/Sound/Kelvo_Phonon_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"

namespace
{
constexpr u32 kuNoGuid = 999;
} // namespace

Kelvo_Phonon_Handler::~Kelvo_Phonon_Handler() { Clear(); }

Kelvo_Phonon* Kelvo_Phonon_Handler::AllocatePhonon(u32 uGuid)
{
	if (uGuid == kuNoGuid)
	{
		uGuid = Kelvo_Phonon_System::s_uNextGuid;
		while (m_xPhononTree.GetDataByHash(uGuid, false))
			++uGuid;
		// The counter stays above the GUIDs handed out or asked for: after an explicit 100005 it
		// stands at 100006 or higher. It moves on even if the allocation is then refused.
		Kelvo_Phonon_System::s_uNextGuid = uGuid + 1;
	}
	else if (uGuid >= Kelvo_Phonon_System::s_uNextGuid)
		Kelvo_Phonon_System::s_uNextGuid = uGuid + 1;
	if (m_xPhononTree.IsTraversalInProgress() || m_xPhononTree.GetDataByHash(uGuid, false))
		return nullptr;
	Kelvo_Phonon xPhonon;
	xPhonon.m_uGuid = uGuid;
	if (!m_xPhononTree.Add(uGuid, xPhonon))
		return nullptr;
	// Looked up again so that the caller gets the tree's record; the local one ends with this
	// call.
	return m_xPhononTree.GetDataByHash(uGuid, false);
}

void Kelvo_Phonon_Handler::UpdatePhonon(u32, Kelvo_Phonon* pxPhonon)
{
	typedef Kelvo_Sound_Event_System E;
	Kelvo_Phonon& rxPhonon = *pxPhonon;
	if (Kelvo_Phonon_System::s_bDisablePhonons)
		return SilencePhonon(rxPhonon.m_uGuid, pxPhonon);
	const bool bHeard = rxPhonon.m_bIsActive && Kelvo_Sound_System::IsSphereInRange(rxPhonon.m_xPosition, rxPhonon.m_fLargestRadius);
	if (!bHeard)
		return SilencePhonon(rxPhonon.m_uGuid, pxPhonon);
	if (rxPhonon.m_iSoundEventHandle == -1)
	{
		rxPhonon.m_iSoundEventHandle = E::CreatePhononInstance(pxPhonon);
		rxPhonon.m_bHasChanged = rxPhonon.m_iSoundEventHandle != -1;
	}
	const int iHandle = rxPhonon.m_iSoundEventHandle;
	if (iHandle == -1)
		return;
	if (rxPhonon.m_bHasChanged)
	{
		// An instance that is not playing can skip this, as the trigger below is handed the phonon
		// itself.
		if (E::IsPlaying(iHandle))
			E::UpdatePhononInstanceParameters(iHandle, pxPhonon);
		rxPhonon.m_bHasChanged = false;
	}
	if (!E::IsPlaying(iHandle) && rxPhonon.m_pxEvent)
	{
		// An endless event that has stopped is started again. For a retriggerable phonon the rule
		// overwrites the flag, so even an explicit Trigger waits until the rule holds. Otherwise
		// the flag stands as it was left.
		if (rxPhonon.m_pxEvent->m_bEndlessPlayback)
			rxPhonon.m_bShouldTrigger = true;
		else if (rxPhonon.m_bRetriggerable)
			rxPhonon.m_bShouldTrigger = ShouldRetrigger(rxPhonon);
		if (rxPhonon.m_bShouldTrigger)
		{
			E::TriggerPhononInstanceEventPlay(iHandle, pxPhonon);
			// Keeps a one-shot phonon from playing again when its event ends, or when it comes
			// back into hearing, until Trigger is called.
			rxPhonon.m_bShouldTrigger = false;
		}
	}
	if (E::IsPlaying(iHandle))
		++Kelvo_Phonon_System::s_uNumPlayingPhonons;
}

// Within the retrigger radius of a listener, else with a listener inside the retrigger box, else always.
bool Kelvo_Phonon_Handler::ShouldRetrigger(const Kelvo_Phonon& rxPhonon)
{
	if (rxPhonon.m_bUseRetriggerRadius)
		return Kelvo_Sound_System::IsSphereInRange(rxPhonon.m_xPosition, rxPhonon.m_fRetriggerRadius);
	if (rxPhonon.m_bUseRetriggerBoundingBox)
		return Kelvo_Sound_System::IsBBInRange(rxPhonon.m_xRetriggerBoundingBox);
	return true;
}

void Kelvo_Phonon_Handler::SilencePhonon(u32, Kelvo_Phonon* pxPhonon)
{
	Kelvo_Sound_Event_System::Stop(pxPhonon->m_iSoundEventHandle);
	pxPhonon->m_iSoundEventHandle = -1;
}

void Kelvo_Phonon_Handler::Clear()
{
	// The handles live in the records, so the instances must be stopped before the tree is
	// emptied.
	m_xPhononTree.Traverse([this](u32 uGuid, Kelvo_Phonon* pxPhonon) { SilencePhonon(uGuid, pxPhonon); });
	m_xPhononTree.Reset();
}
