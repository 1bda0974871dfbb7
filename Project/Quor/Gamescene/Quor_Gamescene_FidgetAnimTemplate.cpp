/*
 * Reads the fidget fields that follow the base template's record, and picks an entry by walking
 * the linked list with a random amount that each weight reduces.
 */
#include "Project/Quor/Gamescene/Quor_Gamescene_FidgetAnimTemplate.h"

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"

const Quor_Gamescene_FidgetAnimTemplate_Entry* Quor_Gamescene_FidgetAnimTemplate::ChooseFidget() const
{
	if (!m_pxFirstEntry)
		return nullptr;
	f32 r = m_fTotalWeighting * Kelvo_Random::s_xSharedGenerator.NextUnit();
	const Quor_Gamescene_AnimTemplate_Entry* pxEntry = m_pxFirstEntry;
	for (;; pxEntry = pxEntry->m_pxNextEntry)
	{
		// With weights 1, 3 and 2 and a total of 6, a draw of 3.5 falls to 2.5, then to -0.5, and
		// the second entry is chosen. The cast is unchecked, so the list must hold fidget entries
		// alone.
		r -= static_cast<const Quor_Gamescene_FidgetAnimTemplate_Entry*>(pxEntry)->m_fFidgetWeight;
		if (r < 0.0f || !pxEntry->m_pxNextEntry)
			break;
	}
	return static_cast<const Quor_Gamescene_FidgetAnimTemplate_Entry*>(pxEntry);
}

bool Quor_Gamescene_FidgetAnimTemplate::ReadFromChunkStream(Kelvo_BE_Cursor& rxCursor, const char*& rszError)
{
	if (!Quor_Gamescene_AnimTemplate::ReadFromChunkStream(rxCursor, rszError))
		return false;
	if (m_iKindVersion == 0)
	{
		m_fMaxFidgetDelay = rxCursor.ReadF32();
		m_fMinFidgetDelay = rxCursor.ReadF32();
		m_fTotalWeighting = rxCursor.ReadF32();
	}
	return true;
}
