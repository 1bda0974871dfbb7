/*
 * Runs a four-state fade whose weight is worked out at each update. ChangeState records a request,
 * and the next Update performs its entry actions, makes it the current state and restarts the
 * timer. UpdateWeight then sets the weight and may request the following state, so each transition
 * takes effect one update after it is noticed.
 */
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_Tween.h"

#include "Kelvo/Independent/Animation/Kelvo_AnimationController.h"

Kelvo_AnimationBlend_Tween::Kelvo_AnimationBlend_Tween(f32 fTweenInDuration, f32 fTweenOutDuration, bool bSyncToNext)
	: Kelvo_AnimationBlend(0.0f, bSyncToNext), m_fTweenInDuration(fTweenInDuration), m_fTweenOutDuration(fTweenOutDuration)
{
	ChangeState(TWEENING_IN);
}

bool Kelvo_AnimationBlend_Tween::ChangeState(u8 ucState)
{
	// Replaces any earlier request and leaves the current state alone. From zero, requesting
	// TWEENING_IN gives 0x00018000; once entered, the word is 0x01010000.
	m_uFlags = (m_uFlags & ~(0xFFu << kuNewStateShift)) | u32(ucState) << kuNewStateShift | kuHasNewState;
	return true;
}

bool Kelvo_AnimationBlend_Tween::BeginNewState(u8 ucState, Kelvo_AnimationController& rxPreviousController)
{
	switch (ucState)
	{
	case TWEENED_OUT:
		TellNext(KELVO_ANIMATIONCONTROLLER_MESSAGE_STOP);
		return true;
	case TWEENING_IN:
		TellNext(KELVO_ANIMATIONCONTROLLER_MESSAGE_PAUSE);
		return true;
	case TWEENED_IN:
		if (m_bSyncToNext)
			TellNext(KELVO_ANIMATIONCONTROLLER_MESSAGE_PLAY);
		RetirePrevious(rxPreviousController);
		return true;
	case TWEENING_OUT:
		return true;
	default:
		return false;
	}
}

void Kelvo_AnimationBlend_Tween::RetirePrevious(Kelvo_AnimationController& rxPreviousController) const
{
	// With a subset of bones, the other bones still need the earlier controllers, so these keep
	// running.
	if (m_pxNextController && !m_pxNextController->IsUsingSubsetOfBones())
		rxPreviousController.HandleMessage(KELVO_ANIMATIONCONTROLLER_MESSAGE_STOP_CHAIN, nullptr);
}

void Kelvo_AnimationBlend_Tween::Update(f32 fTimeStep, Kelvo_AnimationController& rxPreviousController)
{
	if (HasNewState())
	{
		const u8 ucState = GetNewState();
		if (BeginNewState(ucState, rxPreviousController))
		{
			m_uFlags = (m_uFlags & ~(0xFFu << kuStateShift) & ~kuHasNewState) | u32(ucState) << kuStateShift;
			// Reset before the step is added, so the first update of a fade already counts its own
			// step: 0.05 into a fade of 0.2 gives a weight of 0.25.
			m_fTimer = 0.0f;
		}
	}
	m_fTimer += fTimeStep;
	if (m_bSyncToNext)
		SyncNext(fTimeStep, rxPreviousController);
	UpdateWeight();
}

void Kelvo_AnimationBlend_Tween::UpdateWeight()
{
	switch (GetState())
	{
	case TWEENED_OUT:
		m_fWeight = 0.0f;
		return;
	case TWEENING_IN:
		if (m_fTimer < m_fTweenInDuration)
		{
			if (m_fTweenInDuration != 0.0f)
				m_fWeight = m_fTimer / m_fTweenInDuration;
			return;
		}
		ChangeState(TWEENED_IN);
		m_fWeight = 1.0f;
		return;
	case TWEENED_IN:
	{
		const f32 fLeft = m_pxNextController->GetTimeUntilFinished();
		// A tween-out time of zero or less means no fade out. Otherwise the weight follows the
		// time the next controller has left, not m_fTimer: 0.2 left of a 0.5 fade gives 0.4.
		if (fLeft >= m_fTweenOutDuration || m_fTweenOutDuration <= 0.0f)
		{
			m_fWeight = 1.0f;
			return;
		}
		ChangeState(TWEENING_OUT);
		m_fWeight = fLeft / m_fTweenOutDuration;
		return;
	}
	case TWEENING_OUT:
	{
		const f32 fLeft = m_pxNextController->GetTimeUntilFinished();
		if (fLeft > 0.0f)
		{
			if (m_fTweenOutDuration > 0.0f)
				m_fWeight = fLeft / m_fTweenOutDuration;
			return;
		}
		ChangeState(TWEENED_OUT);
		m_fWeight = 0.0f;
		return;
	}
	default:
		return;
	}
}

void Kelvo_AnimationBlend_Tween::TakeStateOf(const Kelvo_AnimationBlend_Tween& rxOther)
{
	m_fWeight = rxOther.m_fWeight;
	m_fTimer = rxOther.m_fTimer;
	m_uFlags = rxOther.m_uFlags;
}

Kelvo_AnimationBlend* Kelvo_AnimationBlend_Tween::Duplicate() const
{
	Kelvo_AnimationBlend_Tween* pxCopy = new Kelvo_AnimationBlend_Tween(m_fTweenInDuration, m_fTweenOutDuration, m_bSyncToNext);
	pxCopy->TakeStateOf(*this);
	return pxCopy;
}

void Kelvo_AnimationBlend_Tween::PrintDebugInfo(u32& uRow, u32& uCol) const
{
	PrintWeight(uRow, uCol, "> Tween blend (weight: %1.2f)");
}
