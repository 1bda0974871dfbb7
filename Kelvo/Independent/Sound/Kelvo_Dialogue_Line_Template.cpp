/*
 * Files a template in the store under its name hash and resolves its mixer channel on first
 * request.
 */
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Line_Template.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Storage.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_System.h"

Kelvo_Dialogue_Line_Template::Kelvo_Dialogue_Line_Template(const char* szName) : m_uHashID(Kelvo_GetHashID(szName))
{
	Kelvo_Dialogue_Storage::s_xHandler.m_xLineTemplateTree.Add(m_uHashID, this);
}

Kelvo_Dialogue_Line_Template::~Kelvo_Dialogue_Line_Template()
{
	Kelvo_Dialogue_Storage::Unfile(Kelvo_Dialogue_Storage::s_xHandler.m_xLineTemplateTree, m_uHashID, this);
}

Kelvo_Sound_Mixer_Channel* Kelvo_Dialogue_Line_Template::GetMixerChannel()
{
	if (m_pxMixingChannel || m_uMixerHash == 0)
		return m_pxMixingChannel;
	// Either outcome ends the searching: a hit is cached in the pointer, a miss zeroes the hash,
	// and the test above returns early for both.
	m_pxMixingChannel = Kelvo_Sound_Mixer_System::FindChannelInternal(m_uMixerHash);
	if (!m_pxMixingChannel)
		m_uMixerHash = 0;
	return m_pxMixingChannel;
}
