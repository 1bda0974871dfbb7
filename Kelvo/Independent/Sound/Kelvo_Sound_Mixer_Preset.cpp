/*
 * Files a preset by name hash on construction; on destruction frees its channel settings and,
 * outside the mixer's shutdown, unfiles it.
 */
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_Preset.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_ChannelPreset.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_System.h"

Kelvo_Sound_Mixer_Preset::Kelvo_Sound_Mixer_Preset(const char* szName) : m_uHashID(Kelvo_GetHashID(szName))
{
	if (!g_xMixerPresetTree.GetDataByHash(m_uHashID, false))
		g_xMixerPresetTree.Add(m_uHashID, this);
}

Kelvo_Sound_Mixer_Preset::~Kelvo_Sound_Mixer_Preset()
{
	for (u32 i = 0; i < m_xChannelsArray.Size(); ++i)
		delete m_xChannelsArray[i];
	m_xChannelsArray.Free();
	if (Kelvo_Sound_Mixer_System::s_bShuttingDown)
		return;
	Kelvo_Sound_Mixer_Preset** ppxEntry = g_xMixerPresetTree.GetDataByHash(m_uHashID, false);
	// The entry may belong to an earlier preset with the same hash, which must stay filed.
	if (ppxEntry && *ppxEntry == this)
		g_xMixerPresetTree.Remove(m_uHashID);
}
