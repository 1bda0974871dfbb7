/*
 * Finds the target's axis point, steps sideways from the target and pulls the camera towards the
 * axis when the target is outside the radius. Update sets the pose and the look orientation, while
 * IsCutForced measures a blended position against the same radius plus a margin.
 */
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_SpiralCam.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_WorldAxes.h"

Vand_CameraMode_SpiralCam::Vand_CameraMode_SpiralCam(const Vand_GameCamera& rxCamera)
	: Vand_CameraMode_RailCam(rxCamera), m_xLookOrientation(Kelvo_Maths::IdentityMatrix3x3)
{
}

void Vand_CameraMode_SpiralCam::Update()
{
	const Kelvo_Vector_3 K = TargetRailPoint();
	m_xCameraPosition = K;
	Kelvo_Vector_3 d = K - m_xTargetPosition;
	Kelvo_Vector_3 h(d.x, 0.0f, d.z);
	const f32 L = h.Normalise();
	d.Normalise();
	Kelvo_Vector_3 xSide = Kelvo_WorldAxes::Up ^ d;
	if (!HasFlag(ChunkData_Shared::kuSpiralOtherSide))
		xSide = -xSide;
	// A target on the axis line has no side: the camera stays on the axis point.
	if (xSide.Normalise() != 0.0f)
	{
		m_xCameraPosition = m_xTargetPosition + xSide * m_xRailCam.m_fSpiralTargetOffset;
		m_xCameraPosition.y = K.y;
		// Aimed here for the look orientation alone; the pull below moves the camera, so the pose
		// is aimed again at the end.
		AimAtLookAtPoint();
		m_xLookOrientation = m_xCameraOrientation;
		if (L > m_xRailCam.m_fRadius)
		{
			// With L at 5 and a radius of 3, the camera moves 2 towards the axis.
			m_xCameraPosition += h * (L - m_xRailCam.m_fRadius);
			m_xCameraPosition.y = K.y;
		}
	}
	AimAtLookAtPoint();
}

bool Vand_CameraMode_SpiralCam::IsCutForced(const Kelvo_Vector_3& xBlendedPosition) const
{
	if (!HasFlag(ChunkData_Shared::kuSpiralMayForceCut))
		return false;
	const Kelvo_Vector_3 K = RailPoint(xBlendedPosition, m_xRailCam.m_xCameraRailStart, m_xRailCam.m_xCameraRailEnd);
	const f32 dx = xBlendedPosition.x - K.x;
	const f32 dz = xBlendedPosition.z - K.z;
	// Squares are compared to spare a root: radius 3 gives a limit of 3.5, so 12.25.
	const f32 fLimit = m_xRailCam.m_fRadius + kfCutMargin;
	return dx * dx + dz * dz > fLimit * fLimit;
}
