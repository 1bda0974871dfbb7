/*
 * Overwrites the stored rotation with the target's current heading, then leaves the placing to the
 * fixed-angle update.
 */
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_HandOfZantorCam.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"

void Vand_CameraMode_HandOfZantorCam::Update()
{
	Kelvo_Euler_3 xAngles;
	xAngles.FromMatrix(m_xTargetOrientation);
	m_xFixedAngle.m_fRotation = xAngles.y;
	Vand_CameraMode_FixedAngle::Update();
}
