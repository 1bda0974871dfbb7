#pragma once
// A camera for play around an axis (the camera rail): it stands beside its target at the height of
// the target's axis point and stays within a cylinder of m_fRadius about the axis. Its look
// orientation, which the controls use, is the view from beside the target before the pull towards the
// axis, so the controls run along the circle about the axis; it is kept while the target is on the
// axis. With flag 0x40 it ends a blend into it by a cut when the blend would carry the camera more than
// half a metre outside the cylinder.
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_RailCam.h"

class Vand_CameraMode_SpiralCam : public Vand_CameraMode_RailCam
{
public:
	static constexpr f32 kfCutMargin = 0.5f;

	explicit Vand_CameraMode_SpiralCam(const Vand_GameCamera& rxCamera);

	void Update() override;
	const Kelvo_Matrix_3x3& GetLookOrientation() const override { return m_xLookOrientation; }
	bool IsCutForced(const Kelvo_Vector_3& xBlendedPosition) const override;

	Kelvo_Matrix_3x3 m_xLookOrientation;
};
