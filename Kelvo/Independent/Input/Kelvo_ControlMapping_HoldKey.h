#pragma once
// A key that must be held: it gives its full value once held for a minimum time, optionally ramping
// up to it meanwhile, and reports while held, on release, or the level reached once on release.
#include "Kelvo/Independent/Input/Kelvo_ControlMapping.h"

class Kelvo_ControlMapping_HoldKey : public Kelvo_ControlMapping
{
public:
	enum RampType : u32
	{
		NO_RAMPING = 0,				   // 0.0 until the minimum time, then the key's value
		LINEAR_RAMPING = 1,			   // held time / minimum time, then 1.0
		KEY_SCALED_LINEAR_RAMPING = 2, // the key's value times held time / minimum time, then the key's value
		MAX_RAMP_TYPES = 3,
	};

	Kelvo_ControlMapping_HoldKey(s32 iKeyID, f32 fMinDuration, f32 fScale, RampType eRampType, KeyHoldType eHoldType)
		: Kelvo_ControlMapping(fScale), m_iKeyID(iKeyID), m_fMinDuration(fMinDuration), m_fValueToReport(0.0f),
		  m_eHoldType(eHoldType), m_eRampType(eRampType), m_fCurrentDuration(0.0f)
	{
	}

	f32 UpdateValue() override;
	void ResetValue() override { m_fValueToReport = m_fCurrentDuration = 0.0f; }
	f32 GetHUDValue() override { return m_fValueToReport; }

	s32 m_iKeyID;
	f32 m_fMinDuration; // seconds
	f32 m_fValueToReport;
	KeyHoldType m_eHoldType;
	RampType m_eRampType;
	f32 m_fCurrentDuration; // seconds held so far

private:
	f32 HeldValue(f32 fKey) const;
};
