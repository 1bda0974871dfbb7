/*
 * Recognises taps with a three-state machine: a press starts the count, a release in time opens a
 * gap, and the next press extends the sequence or starts a new one. UpdateValue makes at most one
 * state change per update, and Report turns the tap count and hold type into the answer.
 */
#include "Kelvo/Independent/Input/Kelvo_ControlMapping_TapKey.h"

#include "Kelvo/Independent/Core/Kelvo_Timers.h"

void Kelvo_ControlMapping_TapKey::ResetValue()
{
	m_uCurrentNumTaps = 0;
	m_fCurrentDuration = 0.0f;
	m_eState = INACTIVE;
}

f32 Kelvo_ControlMapping_TapKey::Report(KeyHoldType eFirst, KeyHoldType eSecond) const
{
	const bool bComplete = m_uCurrentNumTaps >= m_uNumTaps;
	return bComplete && (m_eHoldType == eFirst || m_eHoldType == eSecond) ? 1.0f : 0.0f;
}

// A new press or gap: its first update counts one frame time.
void Kelvo_ControlMapping_TapKey::Enter(State eState)
{
	m_eState = eState;
	m_fCurrentDuration = Kelvo_Timers::s_fFrameTime;
}

// The key is down above 0.5.
f32 Kelvo_ControlMapping_TapKey::UpdateValue()
{
	const bool bDown = GetKeyValue(m_iKeyID) > 0.5f;
	switch (m_eState)
	{
	case INACTIVE:
		if (!bDown)
			return 0.0f;
		m_uCurrentNumTaps = 1;
		Enter(PRESSING);
		return Report(ON_PRESS, ON_DEBOUNCED_PRESS);
	case PRESSING:
		if (bDown)
		{
			m_fCurrentDuration += Kelvo_Timers::s_fFrameTime;
			return Report(ON_PRESS, ON_PRESS);
		}
		// The releasing frame is not added: a press seen down in three updates of 0.02 s measures
		// 0.06 s.
		if (m_fCurrentDuration > m_fMaxPressDuration)
		{
			m_eState = INACTIVE; // held too long
			return 0.0f;
		}
		Enter(RELEASING);
		return Report(ON_RELEASE, ON_DEBOUNCED_RELEASE);
	case RELEASING:
		if (!bDown)
		{
			m_fCurrentDuration += Kelvo_Timers::s_fFrameTime;
			return Report(ON_RELEASE, ON_RELEASE);
		}
		// With m_uNumTaps at 1 the count is already full, so the next press starts a new sequence.
		if (m_fCurrentDuration <= m_fMaxReleaseDuration && m_uCurrentNumTaps < m_uNumTaps)
			++m_uCurrentNumTaps;
		else
			m_uCurrentNumTaps = 1;
		Enter(PRESSING);
		return Report(ON_PRESS, ON_DEBOUNCED_PRESS);
	default:
		return 0.0f;
	}
}
