#pragma once
// A short tap of a key: 1.0 in the update in which a press no longer than the maximum duration is
// released. (The tap count, hold type and gap between taps are set only at creation, so every tap
// mapping counts single taps reported on release.)
#include "Kelvo/Independent/Input/Kelvo_ControlMapping.h"

class Kelvo_ControlMapping_TapKey : public Kelvo_ControlMapping
{
public:
	enum State : u32
	{
		INACTIVE = 0,
		PRESSING = 1,
		RELEASING = 2,
		MAX_STATES = 3,
	};

	Kelvo_ControlMapping_TapKey(s32 iKeyID, f32 fMaxPressDuration, f32 fScale)
		: Kelvo_ControlMapping(fScale), m_iKeyID(iKeyID), m_uNumTaps(1), m_eHoldType(ON_DEBOUNCED_RELEASE),
		  m_fMaxPressDuration(fMaxPressDuration), m_fMaxReleaseDuration(0.0f), m_eState(INACTIVE),
		  m_uCurrentNumTaps(0), m_fCurrentDuration(0.0f)
	{
	}

	f32 UpdateValue() override;
	void ResetValue() override;

	s32 m_iKeyID;
	u32 m_uNumTaps;
	KeyHoldType m_eHoldType;
	f32 m_fMaxPressDuration;   // the longest press that still counts as a tap, seconds
	f32 m_fMaxReleaseDuration; // the longest gap between taps of one sequence, seconds
	State m_eState;
	u32 m_uCurrentNumTaps;
	f32 m_fCurrentDuration; // seconds in the current press or gap

private:
	// 1.0 when the taps are complete and the hold type is one of the two, else 0.0.
	f32 Report(KeyHoldType eFirst, KeyHoldType eSecond) const;
	void Enter(State eState);
};
