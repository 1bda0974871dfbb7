#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer.h"

#include <algorithm>

#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_Channel.h"

// The fades may mark the mixer changed again, so that a running fade recomputes every frame.
bool Kelvo_Sound_Mixer::Update()
{
	if (!m_bChanged)
		return false;
	m_bChanged = false;
	f32 fSoloLevel = 1.0f;
	for (u32 i = 0; i < m_xChannelsArray.Size(); ++i)
	{
		m_xChannelsArray[i]->UpdateFade();
		fSoloLevel = std::min(fSoloLevel, m_xChannelsArray[i]->m_fSoloFadeTimer);
	}
	++m_uUpdateFrameStamp;
	for (u32 i = 0; i < m_xChannelsArray.Size(); ++i)
	{
		Kelvo_Sound_Mixer_Channel& rxChannel = *m_xChannelsArray[i];
		rxChannel.Update(fSoloLevel, m_uUpdateFrameStamp);
		rxChannel.m_fCurrentVolume *= m_fMasterVolume;
	}
	return true;
}
