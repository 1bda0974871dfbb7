#pragma once
// An event that wraps a template: it fires like any event and does nothing more.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event.h"

class Kelvo_Cutscene_Event_TemplateWrapper : public Kelvo_Cutscene_Event
{
public:
	explicit Kelvo_Cutscene_Event_TemplateWrapper(Kelvo_Cutscene* pxCutscene) : Kelvo_Cutscene_Event(pxCutscene, TYPE_TEMPLATE_WRAPPER) {}
};
