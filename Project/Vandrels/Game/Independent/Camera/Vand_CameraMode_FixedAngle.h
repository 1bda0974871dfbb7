#pragma once
// A camera at a fixed angle and distance from its target, aimed back at the look-at point. The angle
// is measured in the world frame, so the view direction never changes while the target moves. The
// chat and hand-power cameras measure it in the target's frame instead.
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_Shared.h"

class Vand_CameraMode_FixedAngle : public Vand_CameraMode_Shared
{
public:
	explicit Vand_CameraMode_FixedAngle(const Vand_GameCamera& rxCamera) : Vand_CameraMode_Shared(rxCamera) {}

	void Update() override;
	void SetData(const Vand_CameraVolumeData& rxData) override;

	// The direction of an offset of pitch fElevation (positive above) and heading fRotation (0 along
	// +Z): the third column of the matrix of those angles.
	static Kelvo_Vector_3 OffsetDirection(f32 fElevation, f32 fRotation);

	ChunkData_FixedAngle m_xFixedAngle;

protected:
	// Stands at the offset from the target and aims at the look-at point.
	void PlaceAt(const Kelvo_Vector_3& xOffset);
};
