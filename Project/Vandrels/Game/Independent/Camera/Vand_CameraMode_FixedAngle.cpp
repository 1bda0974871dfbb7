/*
 * Turns an elevation, a rotation and a distance into an offset, adds it to the target position and
 * aims from there. Derived cameras change the rotation or supply their own offset and reuse the
 * same placement.
 */
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_FixedAngle.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"

void Vand_CameraMode_FixedAngle::SetData(const Vand_CameraVolumeData& rxData)
{
	Vand_CameraMode_Shared::SetData(rxData);
	m_xFixedAngle = rxData.m_xFixedAngle;
}

Kelvo_Vector_3 Vand_CameraMode_FixedAngle::OffsetDirection(f32 fElevation, f32 fRotation)
{
	// Up is negative y: an elevation of pi / 2 gives (0, -1, 0), straight above the target.
	const f32 fCosElevation = Kelvo_Maths::Cosine(fElevation);
	return Kelvo_Vector_3(fCosElevation * Kelvo_Maths::Sine(fRotation), -Kelvo_Maths::Sine(fElevation),
						  fCosElevation * Kelvo_Maths::Cosine(fRotation));
}

void Vand_CameraMode_FixedAngle::PlaceAt(const Kelvo_Vector_3& xOffset)
{
	m_xCameraPosition = m_xTargetPosition + xOffset;
	AimAtLookAtPoint();
}

void Vand_CameraMode_FixedAngle::Update()
{
	PlaceAt(OffsetDirection(m_xFixedAngle.m_fElevation, m_xFixedAngle.m_fRotation) * m_xFixedAngle.m_fDistance);
}
