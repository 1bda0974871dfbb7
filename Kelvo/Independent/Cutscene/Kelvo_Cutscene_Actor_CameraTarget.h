#pragma once
// What cameras look at: an actor with tracks and no behaviour of its own.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor.h"

class Kelvo_Cutscene_Actor_CameraTarget : public Kelvo_Cutscene_Actor
{
public:
	explicit Kelvo_Cutscene_Actor_CameraTarget(Kelvo_Cutscene* pxCutscene) : Kelvo_Cutscene_Actor(pxCutscene, TYPE_CAMERA_TARGET) {}
	~Kelvo_Cutscene_Actor_CameraTarget() override = default;
};
