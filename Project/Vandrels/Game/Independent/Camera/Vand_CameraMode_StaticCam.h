#pragma once
// A camera standing at one point given by its volume, aimed at its target's look-at point.
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_Shared.h"

class Vand_CameraMode_StaticCam : public Vand_CameraMode_Shared
{
public:
	explicit Vand_CameraMode_StaticCam(const Vand_GameCamera& rxCamera) : Vand_CameraMode_Shared(rxCamera) {}

	void Update() override;
	void SetData(const Vand_CameraVolumeData& rxData) override;

	ChunkData_StaticCam m_xStaticCam;
};
