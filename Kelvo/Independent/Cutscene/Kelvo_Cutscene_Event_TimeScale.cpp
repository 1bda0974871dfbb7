#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_TimeScale.h"

#include "Kelvo/Independent/Core/Kelvo_Timers.h"

void Kelvo_Cutscene_Event_TimeScale::Initialise()
{
	Kelvo_Cutscene_Event::Initialise();
	m_fPreCutsceneTimeScale = Kelvo_Timers::s_fGameTimeScale;
}

void Kelvo_Cutscene_Event_TimeScale::Trigger(Kelvo_Cutscene* pxCutscene)
{
	Kelvo_Cutscene_Event::Trigger(pxCutscene);
	Kelvo_Timers::s_fGameTimeScale = m_fTimeScale;
}

void Kelvo_Cutscene_Event_TimeScale::Finish() { Kelvo_Timers::s_fGameTimeScale = m_fPreCutsceneTimeScale; }
