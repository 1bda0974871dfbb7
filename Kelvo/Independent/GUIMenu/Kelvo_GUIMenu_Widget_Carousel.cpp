#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Carousel.h"

void Kelvo_GUIMenu_Widget_Carousel::Render(u32 uStateMask)
{
	if (GetFlag(FLAG_HIDDEN) || m_uEntryCount == 0)
		return;
	Kelvo_GUIMenu_Widget_Base::Render(uStateMask);
	// Without looping the selection stays where a slot before it can be filled.
	if (!m_bLoopSelection && m_uMaxDisplayedEntries > 1 && m_uMaxAllowedEntries > 1)
	{
		if (m_uSelectedIndex == 0)
			m_uSelectedIndex = 1;
		const s64 iLimit = s64(m_uMaxAllowedEntries) - (s64(m_uMaxDisplayedEntries) - 1);
		if (s64(m_uSelectedIndex) > iLimit)
			m_uSelectedIndex = iLimit < 1 ? 1 : u32(iLimit);
	}
	const s64 iCount = s64(m_uEntryCount);
	Kelvo_Vector_3 xPos(0.0f, 0.0f, 0.0f);
	for (u32 uSlot = 0; uSlot < m_uMaxDisplayedEntries; ++uSlot, xPos.y += m_fEntryGapY)
	{
		s64 iIndex = s64(m_uSelectedIndex) + s64(uSlot) - 1;
		if (iIndex < 0 || iIndex >= iCount)
		{
			if (!m_bLoopSelection)
				continue;
			// However many slots there are, the index wraps into the entries.
			iIndex = ((iIndex % iCount) + iCount) % iCount;
		}
		Kelvo_GUIMenu_Widget_ListBoxEntry& rxEntry = m_pxEntries[iIndex];
		rxEntry.SetState(u32(iIndex) == m_uSelectedIndex ? KELVO_GUIMENU_WIDGET_STATE_HILIGHTED
														  : KELVO_GUIMENU_WIDGET_STATE_DEFAULT);
		rxEntry.SetLocalPos(xPos);
		rxEntry.Render(uStateMask);
	}
}
