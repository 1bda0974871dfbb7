#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_LoopBack.h"

#include <cmath>

#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"

void Kelvo_Cutscene_Event_LoopBack::Trigger(Kelvo_Cutscene* pxCutscene)
{
	const float T = m_fTriggerTime;
	// A target outside the events, or naming an empty slot, counts as none.
	const Kelvo_Cutscene_Event* pxTarget = nullptr;
	if (m_iEventToLoopBackTo >= 0 && m_iEventToLoopBackTo < pxCutscene->NumberOfEvents)
		pxTarget = pxCutscene->Events[m_iEventToLoopBackTo];
	float fStart;
	if (pxTarget)
	{
		m_fNumSecondsToLoopBack = T - pxTarget->m_fTriggerTime;
		if (m_fNumSecondsToLoopBack < 0.0f)
			m_fNumSecondsToLoopBack = 0.0f;
		fStart = pxTarget->m_fTriggerTime;
	}
	else
		fStart = T - m_fNumSecondsToLoopBack;
	const float fPeriod = T - fStart;
	// A loop of no length would arm every event whose time has come again each frame, without end.
	if (fPeriod == 0.0f)
	{
		MarkTriggered();
		return;
	}
	// The end of the current pass, on the cutscene's clock.
	const float q = (pxCutscene->Timer - T) / fPeriod;
	const float n = q > 0.0f ? std::trunc(q + 0.5f) : std::trunc(q - 0.5f);
	float fEnd = T + n * fPeriod;
	if (fEnd + fPeriod <= pxCutscene->Timer)
		fEnd += fPeriod;
	const float fShift = fEnd - fStart;
	for (int i = 0; i < pxCutscene->NumberOfEvents; ++i)
	{
		Kelvo_Cutscene_Event* pxEvent = pxCutscene->Events[i];
		if (!pxEvent || (m_pxTargetActor && pxEvent->m_pxTargetActor != m_pxTargetActor) || pxEvent->m_fTriggerTime < fStart)
			continue;
		pxEvent->m_bTriggered = false;
		// Each pass plays the stretch from its trigger times on: a time-triggered event's time is set
		// afresh, so that a second pass does not skip a period; an animation-flag event's action moves.
		if (pxEvent->m_pxAnimationFlagActor)
			pxEvent->m_fNextTriggerTime += fShift;
		else
			pxEvent->m_fNextTriggerTime = pxEvent->m_fTriggerTime + fShift;
	}
}
