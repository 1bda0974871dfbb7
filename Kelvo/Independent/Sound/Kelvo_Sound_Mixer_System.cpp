/*
 * Owns the single mixer and finds channels and presets through two global hash trees, which the
 * channels and presets fill themselves when constructed. SetPreset copies a preset's settings to
 * the matching channels, which mark the mixer changed, and the next Update computes the volumes.
 * Calls made without a mixer are harmless: updates and preset switches answer false.
 */
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_System.h"

#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_Channel.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_ChannelPreset.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_Preset.h"

Kelvo_Sound_Mixer* Kelvo_Sound_Mixer_System::s_pxInstance = nullptr;
bool Kelvo_Sound_Mixer_System::s_bShuttingDown = false;
Kelvo_TemplateHashTree<Kelvo_Sound_Mixer_Channel*> g_xMixerChannelTree;
Kelvo_TemplateHashTree<Kelvo_Sound_Mixer_Preset*> g_xMixerPresetTree;

void Kelvo_Sound_Mixer_System::Initialise()
{
	if (!s_pxInstance)
		s_pxInstance = new Kelvo_Sound_Mixer;
}

bool Kelvo_Sound_Mixer_System::Update() { return s_pxInstance && s_pxInstance->Update(); }

void Kelvo_Sound_Mixer_System::Reset() { SetPreset(kuDefaultPresetHash, 0.0f); }

void Kelvo_Sound_Mixer_System::Shutdown()
{
	// Raised before anything is deleted, because a preset that removed itself would alter the tree
	// while Traverse is walking it.
	s_bShuttingDown = true;
	g_xMixerPresetTree.Traverse([](u32, Kelvo_Sound_Mixer_Preset** ppxPreset) { delete *ppxPreset; });
	g_xMixerPresetTree.Reset();
	if (s_pxInstance)
	{
		for (u32 i = 0; i < s_pxInstance->m_xChannelsArray.Size(); ++i)
			delete s_pxInstance->m_xChannelsArray[i];
	}
	// The tree holds only pointers to channels deleted just above, so it is emptied before
	// anything can look one up.
	g_xMixerChannelTree.Reset();
	delete s_pxInstance;
	s_pxInstance = nullptr;
	// Lowered again so that channels and presets made after a new Initialise unfile themselves as
	// usual.
	s_bShuttingDown = false;
}

bool Kelvo_Sound_Mixer_System::SetPreset(u32 uPresetHash, f32 fFadeTime)
{
	const Kelvo_Sound_Mixer_Preset* pxPreset = s_pxInstance ? FindPreset(uPresetHash) : nullptr;
	if (!pxPreset)
		return false;
	for (u32 i = 0; i < pxPreset->m_xChannelsArray.Size(); ++i)
	{
		const Kelvo_Sound_Mixer_ChannelPreset& rxSetting = *pxPreset->m_xChannelsArray[i];
		// A preset may name a channel that does not exist; that entry is skipped and the rest
		// still apply.
		if (Kelvo_Sound_Mixer_Channel* pxChannel = FindChannelInternal(rxSetting.m_uChannelHashID))
			pxChannel->Set(rxSetting.m_xSettings, fFadeTime);
	}
	return true;
}

Kelvo_Sound_Mixer_Channel* Kelvo_Sound_Mixer_System::FindChannelInternal(u32 uHash)
{
	Kelvo_Sound_Mixer_Channel** ppxChannel = g_xMixerChannelTree.GetDataByHash(uHash, false);
	return ppxChannel ? *ppxChannel : nullptr;
}

Kelvo_Sound_Mixer_Preset* Kelvo_Sound_Mixer_System::FindPreset(u32 uHash)
{
	Kelvo_Sound_Mixer_Preset** ppxPreset = g_xMixerPresetTree.GetDataByHash(uHash, false);
	return ppxPreset ? *ppxPreset : nullptr;
}

f32 Kelvo_Sound_Mixer_System::GetMixerVolume(const Kelvo_Sound_Mixer_Channel* pxChannel)
{
	if (pxChannel)
		return pxChannel->m_fCurrentVolume;
	return s_pxInstance ? s_pxInstance->m_fMasterVolume : 1.0f;
}

bool Kelvo_Sound_Mixer_System::IsIgnoreGameSpeedPitch(const Kelvo_Sound_Mixer_Channel* pxChannel)
{
	return pxChannel && pxChannel->m_xSettings.m_bIgnoreGameSpeedPitch;
}

void Kelvo_Sound_Mixer_System::MarkChanged()
{
	if (s_pxInstance)
		s_pxInstance->m_bChanged = true;
}
