#pragma once
// How a variable event keeps varying the volume and pitch of its items: the seconds between two random
// targets, and the share of that interval over which volume and pitch glide to the new target.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Kelvo_Sound_VariableParams
{
	f32 m_fMinInterval = 1.0f;
	f32 m_fMaxInterval = 1.0f;
	f32 m_fMinVolumeChangeTime = 1.0f;
	f32 m_fMaxVolumeChangeTime = 1.0f;
	f32 m_fMinPitchChangeTime = 1.0f;
	f32 m_fMaxPitchChangeTime = 1.0f;
};
