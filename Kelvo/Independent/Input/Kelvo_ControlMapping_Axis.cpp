#include "Kelvo/Independent/Input/Kelvo_ControlMapping_Axis.h"

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Input/Kelvo_Input.h"

Kelvo_ControlMapping_Axis::Kelvo_ControlMapping_Axis(u32 uPositiveID, u32 uNegativeID, f32 fScale, f32 fResponseTime,
	f32 fDecayTime, KELVO_CONTROLMAPPING_AXIS_MASK eSection)
	: Kelvo_ControlMapping(fScale), m_uPositiveID(uPositiveID), m_uNegativeID(uNegativeID), m_fValueToReport(0.0f),
	  m_fResponseTime(fResponseTime), m_fDecayTime(fDecayTime < 0.0f ? fResponseTime : fDecayTime), m_eSection(eSection)
{
}

// Each update closes frame time / time constant of the distance to the raw value. The step is
// limited to the whole distance: a time constant shorter than the frame (at the 5 fps floor, 0.2 s)
// would otherwise overshoot and oscillate.
f32 Kelvo_ControlMapping_Axis::UpdateValue()
{
	const f32 fRaw = Kelvo_Input::GetAxisValue(GetControllerIndex(), m_uPositiveID, m_uNegativeID);
	if (m_fResponseTime == 0.0f && m_fDecayTime == 0.0f)
		return m_fValueToReport = fRaw;
	const f32 fDelta = fRaw - m_fValueToReport;
	const bool bAwayFromZero = (fRaw > 0.0f && fDelta > 0.0f) || (fRaw < 0.0f && fDelta < 0.0f);
	f32 fRate = 1.0f;
	if (bAwayFromZero && m_fResponseTime > 0.0f)
		fRate = Kelvo_Timers::s_fFrameTime / m_fResponseTime;
	else if (!bAwayFromZero && m_fDecayTime > 0.0f)
		fRate = Kelvo_Timers::s_fFrameTime / m_fDecayTime;
	if (fRate > 1.0f)
		fRate = 1.0f;
	m_fValueToReport += fRate * fDelta;
	return m_fValueToReport;
}
