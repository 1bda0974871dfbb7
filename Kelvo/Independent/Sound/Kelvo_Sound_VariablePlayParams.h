#pragma once
// The state of one item of a variable event: its volume and pitch now, the targets they glide to, the
// seconds until the next targets, the glide rates per second and the sample's own factors.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Kelvo_Sound_VariablePlayParams
{
	f32 m_fVolume = 0.0f, m_fPitch = 0.0f;
	f32 m_fTargetVolume = 0.0f, m_fTargetPitch = 0.0f;
	f32 m_fVolumeTimer = 0.0f, m_fPitchTimer = 0.0f;
	f32 m_fVolumeRateOfChange = 0.0f, m_fPitchRateOfChange = 0.0f;
	f32 m_fSampleVolume = 0.0f, m_fSamplePitch = 0.0f;
};
