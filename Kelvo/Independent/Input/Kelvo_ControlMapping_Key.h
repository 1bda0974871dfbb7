#pragma once
// One key, read as it is, inverted, or as a press or release edge (crossing 0.5 between updates).
#include "Kelvo/Independent/Input/Kelvo_ControlMapping.h"

class Kelvo_ControlMapping_Key : public Kelvo_ControlMapping
{
public:
	Kelvo_ControlMapping_Key(s32 iKeyID, KeyHoldType eKeyHoldType, f32 fScale)
		: Kelvo_ControlMapping(fScale), m_iKeyID(iKeyID), m_eKeyHoldType(eKeyHoldType), m_fOldValue(0.0f),
		  m_fNewValue(0.0f)
	{
	}

	f32 UpdateValue() override;
	void ResetValue() override { m_fOldValue = m_fNewValue = 0.0f; }

	s32 m_iKeyID;
	KeyHoldType m_eKeyHoldType;
	f32 m_fOldValue; // the key at the update before
	f32 m_fNewValue; // the key at this update
};
