#pragma once
// The sounds an effect template plays: their name hashes (of the full names), pitch and distance
// ranges, volume and delay range.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_PFX_Effect_SoundProperties
{
public:
	Kelvo_PFX_Effect_SoundProperties() = default;
	~Kelvo_PFX_Effect_SoundProperties() { delete[] m_puSoundHash; }
	Kelvo_PFX_Effect_SoundProperties(const Kelvo_PFX_Effect_SoundProperties&) = delete;
	Kelvo_PFX_Effect_SoundProperties& operator=(const Kelvo_PFX_Effect_SoundProperties&) = delete;

	s32 m_iNumberOfSounds = 0;
	u32* m_puSoundHash = nullptr; // owned
	f32 m_fMinPitch = 1.0f, m_fMaxPitch = 1.0f;
	f32 m_fInnerRange = 1.0f, m_fOuterRange = 20.0f;
	f32 m_fVolume = 1.0f;
	f32 m_fMinTimeDelay = 0.0f, m_fMaxTimeDelay = 0.0f;
};
