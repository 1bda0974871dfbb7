/*
 * Measures how far along a rail the target is, as a fraction from 0 to 1, and puts the camera at
 * the same fraction of the camera rail. TargetRailPoint picks the rail to measure on and RailPoint
 * projects onto it. Update then adds any sideways drift and aims last, because the aim depends on
 * the final position.
 */
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_RailCam.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_WorldAxes.h"

void Vand_CameraMode_RailCam::SetData(const Vand_CameraVolumeData& rxData)
{
	Vand_CameraMode_Shared::SetData(rxData);
	m_xRailCam = rxData.m_xRailCam;
}

Kelvo_Vector_3 Vand_CameraMode_RailCam::RailPoint(const Kelvo_Vector_3& xPoint, const Kelvo_Vector_3& A,
												  const Kelvo_Vector_3& B) const
{
	const Kelvo_Vector_3 v = B - A;
	const f32 fLengthSquared = v * v;
	f32 t = 0.0f;
	// On a segment from (0, 0, 0) to (10, 0, 0) the point (4, 3, 0) gives 40 / 100 = 0.4. The
	// clamp holds the camera at a rail end when the target passes it.
	if (fLengthSquared > kfDegenerateSegment)
		t = Kelvo_Maths::ClampToRange(((xPoint - A) * v) / fLengthSquared, 0.0f, 1.0f);
	return m_xRailCam.m_xCameraRailStart + (m_xRailCam.m_xCameraRailEnd - m_xRailCam.m_xCameraRailStart) * t;
}

Kelvo_Vector_3 Vand_CameraMode_RailCam::TargetRailPoint() const
{
	if (HasFlag(ChunkData_Shared::kuProjectOnPlayerRail))
		return RailPoint(m_xTargetPosition, m_xRailCam.m_xPlayerRailStart, m_xRailCam.m_xPlayerRailEnd);
	return RailPoint(m_xTargetPosition, m_xRailCam.m_xCameraRailStart, m_xRailCam.m_xCameraRailEnd);
}

void Vand_CameraMode_RailCam::Update()
{
	m_xCameraPosition = TargetRailPoint();
	const f32 R = m_xRailCam.m_fRadius;
	if (R > 0.0f)
	{
		// A vertical or zero-length rail has no horizontal side: no sideways freedom.
		Kelvo_Vector_3 xSide = Kelvo_WorldAxes::Up ^ (m_xRailCam.m_xCameraRailEnd - m_xRailCam.m_xCameraRailStart);
		if (xSide.Normalise() != 0.0f)
		{
			const f32 p = (GetLookAtPoint() - m_xCameraPosition) * xSide;
			m_xCameraPosition += xSide * Kelvo_Maths::ClampToRange(SmoothPerpDist(p), -R, R);
		}
	}
	AimAtLookAtPoint();
}

f32 Vand_CameraMode_RailCam::SmoothPerpDist(const f32 fDistance) const
{
	const f32 R = m_xRailCam.m_fRadius;
	if (R <= 0.0f)
		return fDistance;
	// Capping w at R keeps fLow from going below 0.
	const f32 w = R < kfSoftLimitHalfWidth ? R : kfSoftLimitHalfWidth;
	const f32 a = Kelvo_Maths::Abs(fDistance);
	const f32 fLow = R - w;
	const f32 fHigh = R + w;
	if (a < fLow || a > fHigh)
		return fDistance;
	// With R = 1 and w = 0.4, distances of 0.6, 1 and 1.4 give 0.6, 0.9 and 1, so the curve joins
	// the unchanged part at its lower end without a step.
	const f32 fEased = R - fHigh * fHigh / (4.0f * w) + a * (1.0f + fLow / (2.0f * w)) - a * a / (4.0f * w);
	return fDistance >= 0.0f ? fEased : -fEased;
}
