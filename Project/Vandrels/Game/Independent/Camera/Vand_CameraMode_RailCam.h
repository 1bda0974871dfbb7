#pragma once
// A camera sliding along a segment of its volume (the camera rail) to the point that matches the
// target's progress along the same segment, or along the player rail when the volume asks; with a
// radius it may also drift sideways with the look-at point, easing into that radius. The spiral camera
// derives from it and uses the camera rail as its axis.
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_Shared.h"

class Vand_CameraMode_RailCam : public Vand_CameraMode_Shared
{
public:
	// A segment whose squared length is at most this projects every point on its start.
	static constexpr f32 kfDegenerateSegment = 9.9999997e-07f;
	// Half the width of the band in which the sideways distance eases into the radius.
	static constexpr f32 kfSoftLimitHalfWidth = 0.4f;

	explicit Vand_CameraMode_RailCam(const Vand_GameCamera& rxCamera) : Vand_CameraMode_Shared(rxCamera) {}

	void Update() override;
	void SetData(const Vand_CameraVolumeData& rxData) override;

	// The sideways distance softly limited at m_fRadius: unchanged up to R - w, then a quadratic that
	// reaches R with zero slope at R + w (w = 0.4, or R when smaller), unchanged again beyond (the
	// caller clamps to R).
	f32 SmoothPerpDist(const f32 fDistance) const;

	ChunkData_RailCam m_xRailCam;

protected:
	// The point of the camera rail matching the point's progress along the segment A..B.
	Kelvo_Vector_3 RailPoint(const Kelvo_Vector_3& xPoint, const Kelvo_Vector_3& A, const Kelvo_Vector_3& B) const;
	// The camera-rail point of the target: measured on the player rail when flag 0x08 is set.
	Kelvo_Vector_3 TargetRailPoint() const;
};
