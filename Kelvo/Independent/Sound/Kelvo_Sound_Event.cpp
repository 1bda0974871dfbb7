/*
 * Turns a sound event into play parameters and a choice of item. The constructor files the event
 * in the store, SetPlaybackType builds the helper object that the type needs, and GetPlayableSound
 * uses the type to pick an item and remembers it for the next pick. The random choices share one
 * generator, so the order of draws affects the results that follow.
 */
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event.h"

#include <new>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_PrimeSearch.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Storage.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_PlayParams.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_VariableParams.h"

Kelvo_Sound_Event::Kelvo_Sound_Event(const char* szName) : m_uHashID(Kelvo_GetHashID(szName))
{
	Kelvo_Sound_Event_Storage::s_xHandler.AddEventToTree(*this);
}

Kelvo_Sound_Event::~Kelvo_Sound_Event()
{
	delete m_pxPrimeSearch;
	delete m_pxVariableParams;
}

void Kelvo_Sound_Event::FillInPlayParams(Kelvo_Sound_PlayParams& rxParams) const
{
	Kelvo_RandomGenerator& rxRandom = Kelvo_Random::s_xSharedGenerator;
	// Scaling and adding, not assigning, lets nested events build on each other: a volume of 0.5
	// with a pick of 0.8 gives 0.4.
	rxParams.m_fVolume *= rxRandom.NextInRange(m_fMinVol, m_fMaxVol);
	rxParams.m_fPitch *= rxRandom.NextInRange(m_fMinPitch, m_fMaxPitch);
	rxParams.m_fDelay += rxRandom.NextInRange(m_fMinDelay, m_fMaxDelay);
	if (m_bPanOverride)
	{
		// A pan forced earlier is kept in part: 0.2 and 0.6 meet at 0.4.
		if (rxParams.m_bForcedPan)
		{
			rxParams.m_xSurroundPan.m_fPan = 0.5f * (rxParams.m_xSurroundPan.m_fPan + m_xSurroundPan.m_fPan);
			rxParams.m_xSurroundPan.m_fFade = 0.5f * (rxParams.m_xSurroundPan.m_fFade + m_xSurroundPan.m_fFade);
		}
		else
		{
			rxParams.m_bForcedPan = true;
			rxParams.m_xSurroundPan = m_xSurroundPan;
		}
	}
	// The first channel set wins, so an event does not replace one that is already in the
	// parameters.
	if (!rxParams.m_pxMixingChannel)
		rxParams.m_pxMixingChannel = m_pxMixingChannel;
}

const Kelvo_Sound_Playable* Kelvo_Sound_Event::GetPlayableSound() const
{
	const u32 uCount = m_xPlayableList.Size();
	if (uCount == 0)
		return nullptr;
	switch (m_ePlaybackType)
	{
	case KELVO_PT_ONEBYONE:
		// With three items and the last played at 0, the picks run 1, 2, 0. The remainder also
		// keeps the index valid if the list has become shorter.
		m_uLastPlayedItem = (m_uLastPlayedItem + 1) % uCount;
		break;
	case KELVO_PT_RANDOM:
		m_uLastPlayedItem = Kelvo_Random::s_xSharedGenerator.NextBelow(uCount);
		break;
	case KELVO_PT_CDPLAYERRANDOM:
		m_uLastPlayedItem = ChooseCDPlayerItem(uCount);
		break;
	default:
		m_uLastPlayedItem = 0;
		break;
	}
	return m_xPlayableList[m_uLastPlayedItem];
}

// The shuffle order never plays one item twice in a row, not even across two cycles.
u32 Kelvo_Sound_Event::ChooseCDPlayerItem(u32 uCount) const
{
	// A single item cannot avoid repeating itself, and without a shuffle order the first item is
	// the fallback.
	if (uCount == 1 || !m_pxPrimeSearch)
		return 0;
	return m_pxPrimeSearch->GetNextAvoiding(m_uLastPlayedItem, uCount);
}

const Kelvo_Sound_Playable* Kelvo_Sound_Event::GetPlayableSound(u32 uIndex) const
{
	return uIndex < m_xPlayableList.Size() ? m_xPlayableList[uIndex] : nullptr;
}

void Kelvo_Sound_Event::SetPlaybackType(KELVO_SOUND_PLAYBACK_TYPE eType)
{
	if (eType == m_ePlaybackType)
		return;
	// The old type's helper is freed and its pointer nulled, so that the destructor does not
	// delete it twice.
	if (m_ePlaybackType == KELVO_PT_CDPLAYERRANDOM)
	{
		delete m_pxPrimeSearch;
		m_pxPrimeSearch = nullptr;
	}
	if (m_ePlaybackType == KELVO_PT_VARIABLE)
	{
		delete m_pxVariableParams;
		m_pxVariableParams = nullptr;
	}
	// The order is made for the list's present size, so the items should be in the list before the
	// switch. If memory runs out the pointer stays null, which HasWhatItsTypeNeeds reports.
	if (eType == KELVO_PT_CDPLAYERRANDOM && m_xPlayableList.Size() != 0)
		m_pxPrimeSearch = new (std::nothrow) Kelvo_PrimeSearch(int(m_xPlayableList.Size()));
	if (eType == KELVO_PT_VARIABLE)
		m_pxVariableParams = new (std::nothrow) Kelvo_Sound_VariableParams;
	m_ePlaybackType = eType;
}

bool Kelvo_Sound_Event::HasWhatItsTypeNeeds() const
{
	// An empty list passes without a shuffle order, because GetPlayableSound returns null before
	// it would need one.
	if (m_ePlaybackType == KELVO_PT_CDPLAYERRANDOM && m_xPlayableList.Size() != 0 && !m_pxPrimeSearch)
		return false;
	return m_ePlaybackType != KELVO_PT_VARIABLE || m_pxVariableParams;
}
