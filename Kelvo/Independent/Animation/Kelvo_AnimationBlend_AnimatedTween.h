#pragma once
// A tween that also starts the next controller when its fade begins (a play message on entering
// TWEENING_IN, where the plain tween pauses it) and sends no play on entering TWEENED_IN.
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_Tween.h"

class Kelvo_AnimationBlend_AnimatedTween : public Kelvo_AnimationBlend_Tween
{
public:
	using Kelvo_AnimationBlend_Tween::Kelvo_AnimationBlend_Tween;

	bool BeginNewState(u8 ucState, Kelvo_AnimationController& rxPreviousController) override;
	Kelvo_AnimationBlend* Duplicate() const override;
	void PrintDebugInfo(u32& uRow, u32& uCol) const override;
};
