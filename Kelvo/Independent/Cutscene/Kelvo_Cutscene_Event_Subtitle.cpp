#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Subtitle.h"

#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"

void Kelvo_Cutscene_Event_Subtitle::Trigger(Kelvo_Cutscene* pxCutscene)
{
	MarkTriggered();
	float fEnd = pxCutscene->CutsceneEndTime;
	for (int i = 0; i < pxCutscene->NumberOfEvents; ++i)
	{
		const Kelvo_Cutscene_Event* pxEvent = pxCutscene->Events[i];
		if (pxEvent && pxEvent->m_iType == TYPE_SUBTITLE && pxEvent->m_fTriggerTime > m_fTriggerTime)
		{
			fEnd = pxEvent->m_fTriggerTime;
			break;
		}
	}
	if (m_fDuration != 0.0f && fEnd >= m_fTriggerTime + m_fDuration)
		fEnd = m_fTriggerTime + m_fDuration;
	pxCutscene->SetSubtitle(m_uTextHash, fEnd);
}
