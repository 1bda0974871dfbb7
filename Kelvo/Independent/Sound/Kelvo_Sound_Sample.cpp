/*
 * Keeps a sample filed with the event store for exactly its own lifetime, and multiplies its
 * factors into the parameters it is given: volume 0.5 with a factor of 0.8 becomes 0.4.
 */
#include "Kelvo/Independent/Sound/Kelvo_Sound_Sample.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Storage.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_PlayParams.h"

Kelvo_Sound_Sample::Kelvo_Sound_Sample(const char* szName) : m_uHashID(Kelvo_GetHashID(szName))
{
	Kelvo_Sound_Event_Storage::s_xHandler.AddSampleToTree(*this);
}

Kelvo_Sound_Sample::~Kelvo_Sound_Sample() { Kelvo_Sound_Event_Storage::s_xHandler.RemoveSampleFromTree(*this); }

void Kelvo_Sound_Sample::FillInPlayParams(Kelvo_Sound_PlayParams& rxParams) const
{
	rxParams.m_fVolume *= m_fVolume;
	rxParams.m_fPitch *= m_fPitch;
}
