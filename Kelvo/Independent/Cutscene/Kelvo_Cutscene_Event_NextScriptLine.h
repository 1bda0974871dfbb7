#pragma once
// A marker in the cutscene's script: it fires like any event and does nothing more.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event.h"

class Kelvo_Cutscene_Event_NextScriptLine : public Kelvo_Cutscene_Event
{
public:
	explicit Kelvo_Cutscene_Event_NextScriptLine(Kelvo_Cutscene* pxCutscene) : Kelvo_Cutscene_Event(pxCutscene, TYPE_NEXT_SCRIPT_LINE) {}
};
