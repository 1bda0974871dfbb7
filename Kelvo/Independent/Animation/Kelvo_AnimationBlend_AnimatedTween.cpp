/*
 * Changes what a tween does on entering two of its states, leaving the timing and the weight to
 * the base class.
 */
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_AnimatedTween.h"

#include "Kelvo/Independent/Animation/Kelvo_AnimationController.h"

bool Kelvo_AnimationBlend_AnimatedTween::BeginNewState(u8 ucState, Kelvo_AnimationController& rxPreviousController)
{
	switch (ucState)
	{
	case TWEENING_IN:
		TellNext(KELVO_ANIMATIONCONTROLLER_MESSAGE_PLAY);
		return true;
	case TWEENED_IN:
		// Not handed to the base class, which would also send a play message when sync is set.
		RetirePrevious(rxPreviousController);
		return true;
	default:
		return Kelvo_AnimationBlend_Tween::BeginNewState(ucState, rxPreviousController);
	}
}

Kelvo_AnimationBlend* Kelvo_AnimationBlend_AnimatedTween::Duplicate() const
{
	Kelvo_AnimationBlend_AnimatedTween* pxCopy =
		new Kelvo_AnimationBlend_AnimatedTween(m_fTweenInDuration, m_fTweenOutDuration, m_bSyncToNext);
	// Replaces the fade-in request made by the constructor, so a copy of a finished fade does not
	// start over.
	pxCopy->TakeStateOf(*this);
	return pxCopy;
}

void Kelvo_AnimationBlend_AnimatedTween::PrintDebugInfo(u32& uRow, u32& uCol) const
{
	PrintWeight(uRow, uCol, "> Animated tween blend (weight: %1.2f)");
}
