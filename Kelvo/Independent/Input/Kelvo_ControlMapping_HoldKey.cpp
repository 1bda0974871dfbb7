#include "Kelvo/Independent/Input/Kelvo_ControlMapping_HoldKey.h"

#include "Kelvo/Independent/Core/Kelvo_Timers.h"

f32 Kelvo_ControlMapping_HoldKey::HeldValue(f32 fKey) const
{
	const bool bReached = m_fCurrentDuration >= m_fMinDuration;
	switch (m_eRampType)
	{
	case NO_RAMPING:
		return bReached ? fKey : 0.0f;
	case LINEAR_RAMPING:
		return bReached ? 1.0f : m_fCurrentDuration / m_fMinDuration;
	case KEY_SCALED_LINEAR_RAMPING:
		return bReached ? fKey : fKey * m_fCurrentDuration / m_fMinDuration;
	default:
		return 0.0f;
	}
}

// ON_DEBOUNCED_PRESS zeroes the value in every update in which the key is held and the stored value
// was already above 0; the stored value is also what the next update compares with, so while held
// it alternates between 0.0 and the held value. No owner uses that combination; it is kept as it is.
f32 Kelvo_ControlMapping_HoldKey::UpdateValue()
{
	const f32 fKey = GetKeyValue(m_iKeyID);
	const f32 fOld = m_fValueToReport;
	const bool bHeld = fKey > 0.0f;
	if (bHeld)
	{
		m_fCurrentDuration += Kelvo_Timers::s_fFrameTime;
		m_fValueToReport = HeldValue(fKey);
	}
	else
	{
		m_fCurrentDuration = 0.0f;
		if (m_eHoldType != ON_DEBOUNCED_RELEASE)
			m_fValueToReport = 0.0f;
	}
	switch (m_eHoldType)
	{
	case ON_PRESS:
		return m_fValueToReport;
	case ON_RELEASE:
		if (bHeld)
			return 0.0f;
		return m_fValueToReport = 1.0f;
	case ON_DEBOUNCED_RELEASE:
	{
		if (bHeld)
			return 0.0f;
		const f32 fReached = m_fValueToReport;
		m_fValueToReport = 0.0f;
		return fReached;
	}
	case ON_DEBOUNCED_PRESS:
		if (bHeld && fOld > 0.0f)
			m_fValueToReport = 0.0f;
		return m_fValueToReport;
	default:
		return 0.0f;
	}
}
