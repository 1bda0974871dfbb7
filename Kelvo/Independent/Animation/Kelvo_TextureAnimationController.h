#pragma once
// The playing state of one texture animation for one user: its timer (seconds), the frame number of
// the timer's last advance, the sequence and the timer's rate.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_TextureAnimationController
{
public:
	// Another sequence restarts the timer; the current one changes nothing.
	void SetSequence(u32 uSequence)
	{
		if (uSequence == m_uSequence)
			return;
		m_uSequence = uSequence;
		m_fTimer = 0.0f;
	}

	f32 m_fTimer = 0.0f;
	u32 m_uFrameStamp = 0xFFFFFFFFu;
	u32 m_uSequence = 0;
	f32 m_fSpeed = 1.0f;
};
