#pragma once
// The game time scale from the event's trigger time on. The cutscene reads the scale to turn a sound
// track's length into cutscene time; the event fires and does nothing more for now.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event.h"

class Kelvo_Cutscene_Event_TimeScale : public Kelvo_Cutscene_Event
{
public:
	explicit Kelvo_Cutscene_Event_TimeScale(Kelvo_Cutscene* pxCutscene) : Kelvo_Cutscene_Event(pxCutscene, TYPE_TIME_SCALE) {}

	float m_fTimeScale = 1.0f;
};
