#pragma once
// Two keys read as one signed axis (positive minus negative), smoothed towards the raw value with
// one time constant when it moves away from zero and another when it falls back.
#include "Kelvo/Independent/Input/Kelvo_ControlMapping.h"

enum KELVO_CONTROLMAPPING_AXIS_MASK : u32
{
	KELVO_CONTROLMAPPING_AXIS_MASK_ALL = 0,
	KELVO_CONTROLMAPPING_AXIS_MASK_POSITIVE = 1,
	KELVO_CONTROLMAPPING_AXIS_MASK_NEGATIVE = 2,
};

class Kelvo_ControlMapping_Axis : public Kelvo_ControlMapping
{
public:
	// A negative decay time takes the response time.
	Kelvo_ControlMapping_Axis(u32 uPositiveID, u32 uNegativeID, f32 fScale, f32 fResponseTime, f32 fDecayTime,
		KELVO_CONTROLMAPPING_AXIS_MASK eSection);

	f32 UpdateValue() override;
	void ResetValue() override { m_fValueToReport = 0.0f; }

	u32 m_uPositiveID;
	u32 m_uNegativeID;
	f32 m_fValueToReport;
	f32 m_fResponseTime; // seconds; with both times 0 the raw value passes unsmoothed
	f32 m_fDecayTime;
	// Recorded; every caller passes ALL and the value does not consult it.
	KELVO_CONTROLMAPPING_AXIS_MASK m_eSection;
};
