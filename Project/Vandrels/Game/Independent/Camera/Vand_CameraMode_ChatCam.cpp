/*
 * Combines the fixed elevation and rotation with the target's whole orientation, then offsets the
 * camera along the third column of the result.
 */
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_ChatCam.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"

void Vand_CameraMode_ChatCam::Update()
{
	Kelvo_Matrix_3x3 xAngle;
	Kelvo_Euler_3(m_xFixedAngle.m_fElevation, m_xFixedAngle.m_fRotation, 0.0f).ToMatrix(xAngle);
	const Kelvo_Matrix_3x3 xFrame = m_xTargetOrientation * xAngle;
	PlaceAt(xFrame.GetColumn3() * m_xFixedAngle.m_fDistance);
}
