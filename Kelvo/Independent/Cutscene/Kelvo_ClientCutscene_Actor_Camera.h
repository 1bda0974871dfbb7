#pragma once
// The camera actor the factory builds: after its update, the cutscene's active camera drives engine
// camera 0, unless cameras are disabled.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_Camera.h"

class Kelvo_ClientCutscene_Actor_Camera : public Kelvo_Cutscene_Actor_Camera
{
public:
	// While set, no camera actor drives the engine camera and cutscenes do not take it.
	static bool Disable;

	explicit Kelvo_ClientCutscene_Actor_Camera(Kelvo_Cutscene* pxCutscene) : Kelvo_Cutscene_Actor_Camera(pxCutscene) {}
	~Kelvo_ClientCutscene_Actor_Camera() override = default;

	void Update(float fFrameTime) override;
};
