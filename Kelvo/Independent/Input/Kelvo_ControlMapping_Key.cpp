/*
 * Shifts one key's reading through an old and a new value in each update and derives the level,
 * its inverse or an edge from that pair.
 */
#include "Kelvo/Independent/Input/Kelvo_ControlMapping_Key.h"

f32 Kelvo_ControlMapping_Key::UpdateValue()
{
	m_fOldValue = m_fNewValue;
	m_fNewValue = GetKeyValue(m_iKeyID);
	switch (m_eKeyHoldType)
	{
	case ON_PRESS:
		return m_fNewValue;
	case ON_RELEASE:
		return 1.0f - m_fNewValue;
	case ON_DEBOUNCED_PRESS:
		return m_fOldValue < 0.5f && m_fNewValue >= 0.5f ? m_fNewValue : 0.0f;
	// A key falling from 1.0 to 0.2 gives 0.8, in that update alone.
	case ON_DEBOUNCED_RELEASE:
		return m_fOldValue >= 0.5f && m_fNewValue < 0.5f ? 1.0f - m_fNewValue : 0.0f;
	default:
		return 0.0f;
	}
}
