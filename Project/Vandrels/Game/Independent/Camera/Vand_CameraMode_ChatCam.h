#pragma once
// A fixed-angle camera whose angle is measured in the target's own frame: it keeps its place relative
// to the target's facing, pitch and roll (a conversation framing).
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_FixedAngle.h"

class Vand_CameraMode_ChatCam : public Vand_CameraMode_FixedAngle
{
public:
	explicit Vand_CameraMode_ChatCam(const Vand_GameCamera& rxCamera) : Vand_CameraMode_FixedAngle(rxCamera) {}

	void Update() override;
};
