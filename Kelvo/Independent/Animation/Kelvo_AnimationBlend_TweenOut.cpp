/*
 * Waits for the next controller to finish, then scales its weight down to zero and stops it.
 */
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_TweenOut.h"

#include "Kelvo/Independent/Animation/Kelvo_AnimationController.h"

void Kelvo_AnimationBlend_TweenOut::Update(f32 fTimeStep, Kelvo_AnimationController&)
{
	if (!m_pxNextController || !m_pxNextController->IsFinished())
		return;
	// A negative value marks a fade that has not begun. Weights set later are overwritten, because
	// the fade works from this one.
	if (m_fInitialWeight < 0.0f)
		m_fInitialWeight = m_fWeight;
	m_fTimer += fTimeStep;
	if (m_fTimer < m_fDuration)
	{
		// From a weight of 0.8, halfway through the duration gives 0.4. A zero duration skips this
		// and stops at once.
		m_fWeight = m_fInitialWeight * (1.0f - m_fTimer / m_fDuration);
		return;
	}
	TellNext(KELVO_ANIMATIONCONTROLLER_MESSAGE_STOP);
	m_fWeight = 0.0f;
}

Kelvo_AnimationBlend* Kelvo_AnimationBlend_TweenOut::Duplicate() const
{
	Kelvo_AnimationBlend_TweenOut* pxCopy = new Kelvo_AnimationBlend_TweenOut(m_fDuration);
	pxCopy->m_fWeight = m_fWeight;
	pxCopy->m_fTimer = m_fTimer;
	pxCopy->m_fInitialWeight = m_fInitialWeight;
	pxCopy->m_bSyncToNext = m_bSyncToNext;
	return pxCopy;
}

void Kelvo_AnimationBlend_TweenOut::PrintDebugInfo(u32& uRow, u32& uCol) const
{
	PrintWeight(uRow, uCol, "> Tween out blend (weight: %1.2f)");
}
