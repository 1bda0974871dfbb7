/*
 * Copies the volume's point in SetData, which has to precede Update, and aims afresh from it each
 * update.
 */
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_StaticCam.h"

void Vand_CameraMode_StaticCam::SetData(const Vand_CameraVolumeData& rxData)
{
	Vand_CameraMode_Shared::SetData(rxData);
	m_xStaticCam = rxData.m_xStaticCam;
}

void Vand_CameraMode_StaticCam::Update()
{
	m_xCameraPosition = m_xStaticCam.m_xPosition;
	AimAtLookAtPoint();
}
