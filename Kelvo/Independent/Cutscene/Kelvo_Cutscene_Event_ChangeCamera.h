#pragma once
// Makes the target camera actor the cutscene's active camera.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event.h"

class Kelvo_Cutscene_Event_ChangeCamera : public Kelvo_Cutscene_Event
{
public:
	explicit Kelvo_Cutscene_Event_ChangeCamera(Kelvo_Cutscene* pxCutscene) : Kelvo_Cutscene_Event(pxCutscene, TYPE_CHANGE_CAMERA) {}

	void Trigger(Kelvo_Cutscene* pxCutscene) override;
};
