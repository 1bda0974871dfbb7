#pragma once
// The hand power's camera: a fixed-angle camera whose heading follows the target's heading every
// frame, without easing, while the target's pitch and roll are ignored. It writes the heading into
// its own m_fRotation, so after the first update that field no longer holds the volume's value.
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_FixedAngle.h"

class Vand_CameraMode_HandOfZantorCam : public Vand_CameraMode_FixedAngle
{
public:
	explicit Vand_CameraMode_HandOfZantorCam(const Vand_GameCamera& rxCamera) : Vand_CameraMode_FixedAngle(rxCamera) {}

	void Update() override;
};
