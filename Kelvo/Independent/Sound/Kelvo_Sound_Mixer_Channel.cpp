/*
 * Keeps one mixer channel's settings, moves them over time and turns them into the volume its
 * sounds play at. Set either applies new settings at once or records the targets of a fade, which
 * UpdateFade then steps each pass. Update follows the fades and multiplies in the output channel's
 * volume. Changes are reported through MarkChanged, without which the mixer would skip its next
 * computation.
 */
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_Channel.h"

#include <algorithm>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_System.h"

Kelvo_Sound_Mixer_Channel::Kelvo_Sound_Mixer_Channel(const char* szName) : m_uHashID(Kelvo_GetHashID(szName))
{
	if (!g_xMixerChannelTree.GetDataByHash(m_uHashID, false))
		g_xMixerChannelTree.Add(m_uHashID, this);
}

Kelvo_Sound_Mixer_Channel::~Kelvo_Sound_Mixer_Channel()
{
	if (Kelvo_Sound_Mixer_System::s_bShuttingDown)
		return;
	Kelvo_Sound_Mixer_Channel** ppxEntry = g_xMixerChannelTree.GetDataByHash(m_uHashID, false);
	// A second channel with the same hash was never filed, so removing by hash alone would unfile
	// the first one.
	if (ppxEntry && *ppxEntry == this)
		g_xMixerChannelTree.Remove(m_uHashID);
}

void Kelvo_Sound_Mixer_Channel::SetOutputMixerName(const char* szName)
{
	// The name is resolved now and not again later, so the output channel has to exist before this
	// call.
	m_pxOutput = Kelvo_Sound_Mixer_System::FindChannelInternal(Kelvo_GetHashID(szName));
	Kelvo_Sound_Mixer_System::MarkChanged();
}

void Kelvo_Sound_Mixer_Channel::Set(const Kelvo_Sound_Mixer_Channel_Settings& rxSettings, f32 fFadeTime)
{
	m_xSettings.m_xSurroundPan = rxSettings.m_xSurroundPan;
	m_xSettings.m_bPanOverride = rxSettings.m_bPanOverride;
	m_xSettings.m_bIgnoreGameSpeedPitch = rxSettings.m_bIgnoreGameSpeedPitch;
	// A negative or not-a-number time (it comes with messages from level data) would run a fade
	// backwards for ever: it is immediate.
	if (!(fFadeTime > 0.0f))
		fFadeTime = 0.0f;
	m_fFadeDuration = fFadeTime;
	if (fFadeTime == 0.0f)
	{
		if (rxSettings.m_bSolo != m_xSettings.m_bSolo)
		{
			SetSoloNow(rxSettings.m_bSolo);
			m_bFadeToSolo = rxSettings.m_bSolo;
			m_fSoloFadeTimer = rxSettings.m_bSolo ? 0.0f : 1.0f;
		}
		m_xSettings.m_bMute = m_bFadeToMute = rxSettings.m_bMute;
		m_fMuteFadeTimer = rxSettings.m_bMute ? 0.0f : 1.0f;
		m_xSettings.m_fVolume = m_fFadeEndVolume = rxSettings.m_fVolume;
		m_fVolumeFadeTimer = 1.0f;
	}
	else
	{
		m_bFadeToSolo = rxSettings.m_bSolo;
		m_bFadeToMute = rxSettings.m_bMute;
		// The fade starts from the volume reached so far, so a fade that interrupts another does
		// not jump.
		m_fFadeStartVolume = m_xSettings.m_fVolume;
		m_fFadeEndVolume = rxSettings.m_fVolume;
		m_fVolumeFadeTimer = 0.0f;
	}
	Kelvo_Sound_Mixer_System::MarkChanged();
}

void Kelvo_Sound_Mixer_Channel::SetSoloNow(bool bSolo)
{
	if (bSolo == m_xSettings.m_bSolo)
		return;
	m_xSettings.m_bSolo = bSolo;
	// The unsigned count wraps on adding u32(-1), so 3 becomes 2. The early return above keeps a
	// channel from being counted twice.
	if (Kelvo_Sound_Mixer* pxMixer = Kelvo_Sound_Mixer_System::s_pxInstance)
		pxMixer->m_uNumSolo += bSolo ? 1u : u32(-1);
}

// The fade is over in the first frame in which nothing moved.
void Kelvo_Sound_Mixer_Channel::UpdateFade()
{
	if (m_fFadeDuration == 0.0f)
		return;
	const f32 fStep = Kelvo_Timers::s_fFrameTime / m_fFadeDuration;
	// Each fade is stepped into its own variable first; calling them inside the condition would
	// let || skip the later ones.
	const bool bSolo = FadeSolo(fStep);
	const bool bMute = FadeMute(fStep);
	const bool bVolume = FadeVolume(fStep);
	if (bSolo || bMute || bVolume)
		Kelvo_Sound_Mixer_System::MarkChanged();
	else
		m_fFadeDuration = 0.0f;
}

bool Kelvo_Sound_Mixer_Channel::FadeSolo(f32 fStep)
{
	if (m_bFadeToSolo && m_fSoloFadeTimer > 0.0f)
	{
		m_fSoloFadeTimer -= fStep;
		if (m_fSoloFadeTimer <= 0.0f)
		{
			m_fSoloFadeTimer = 0.0f;
			SetSoloNow(true);
		}
		return true;
	}
	if (!m_bFadeToSolo && m_fSoloFadeTimer < 1.0f)
	{
		m_fSoloFadeTimer = std::min(m_fSoloFadeTimer + fStep, 1.0f);
		if (m_fSoloFadeTimer > 0.0f)
			SetSoloNow(false);
		return true;
	}
	return false;
}

// Mirrors FadeSolo, but writes the setting directly because no count of muted channels is kept.
bool Kelvo_Sound_Mixer_Channel::FadeMute(f32 fStep)
{
	if (m_bFadeToMute && m_fMuteFadeTimer > 0.0f)
	{
		m_fMuteFadeTimer -= fStep;
		if (m_fMuteFadeTimer <= 0.0f)
		{
			m_fMuteFadeTimer = 0.0f;
			m_xSettings.m_bMute = true;
		}
		return true;
	}
	if (!m_bFadeToMute && m_fMuteFadeTimer < 1.0f)
	{
		m_fMuteFadeTimer = std::min(m_fMuteFadeTimer + fStep, 1.0f);
		if (m_fMuteFadeTimer > 0.0f)
			m_xSettings.m_bMute = false;
		return true;
	}
	return false;
}

bool Kelvo_Sound_Mixer_Channel::FadeVolume(f32 fStep)
{
	if (m_fVolumeFadeTimer >= 1.0f)
		return false;
	m_fVolumeFadeTimer = std::min(m_fVolumeFadeTimer + fStep, 1.0f);
	// A fade from 1.0 to 0.2 at progress 0.25 gives 1.0 * 0.75 + 0.2 * 0.25 = 0.8.
	m_xSettings.m_fVolume = m_fFadeStartVolume * (1.0f - m_fVolumeFadeTimer) + m_fFadeEndVolume * m_fVolumeFadeTimer;
	return true;
}

// Marked computed before the output is asked, so that no chain of outputs can loop.
void Kelvo_Sound_Mixer_Channel::Update(f32 fSoloLevel, u32 uUpdateFrameStamp)
{
	if (m_uUpdateFrameStamp == uUpdateFrameStamp)
		return;
	m_uUpdateFrameStamp = uUpdateFrameStamp;
	if (m_xSettings.m_bMute)
	{
		m_fCurrentVolume = 0.0f;
		return;
	}
	f32 fVolume = m_xSettings.m_fVolume;
	if (m_pxOutput)
	{
		m_pxOutput->Update(fSoloLevel, uUpdateFrameStamp);
		fVolume *= m_pxOutput->m_fCurrentVolume;
	}
	// The last factor silences channels that are not soloed. With another channel fully soloed,
	// the solo level is 0.0 and a timer of 1.0 gives 0.0 + 1.0 - 1.0 = 0, while the soloed
	// channel's timer of 0.0 gives 1. With no solo, level and timer are both 1.0 and the factor is
	// 1.
	m_fCurrentVolume = fVolume * m_fMuteFadeTimer * (fSoloLevel + 1.0f - m_fSoloFadeTimer);
}
