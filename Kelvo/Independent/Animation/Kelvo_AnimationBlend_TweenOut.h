#pragma once
// A blend that keeps its weight while the next controller plays and, once it has finished, fades it
// from the weight it had to nothing over the duration and then stops it (again at every update).
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend.h"

class Kelvo_AnimationBlend_TweenOut : public Kelvo_AnimationBlend
{
public:
	f32 m_fTimer = 0.0f;
	f32 m_fDuration;
	f32 m_fInitialWeight = -1.0f; // captured when the fade starts

	explicit Kelvo_AnimationBlend_TweenOut(f32 fDuration) : Kelvo_AnimationBlend(1.0f, false), m_fDuration(fDuration) {}

	void Update(f32 fTimeStep, Kelvo_AnimationController& rxPreviousController) override;
	Kelvo_AnimationBlend* Duplicate() const override;
	void PrintDebugInfo(u32& uRow, u32& uCol) const override;
};
