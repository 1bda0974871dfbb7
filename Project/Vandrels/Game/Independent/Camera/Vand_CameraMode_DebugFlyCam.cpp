#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_DebugFlyCam.h"

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player_ControlData.h"

Vand_CameraMode_DebugFlyCam::Vand_CameraMode_DebugFlyCam(const Vand_GameCamera& rxCamera) : Vand_CameraMode(rxCamera)
{
	m_xCameraPosition = rxCamera.m_xFinalPosition;
	m_xCameraOrientation = rxCamera.m_xFinalOrientation;
}

// The look values turn it by pi / 2 a second in pitch (pushing the stick up looks down, unlike the
// follow camera) and pi a second in heading; the roll is kept. The direction's y moves it along its
// view, x along its side.
void Vand_CameraMode_DebugFlyCam::Update()
{
	const Vand_Player_ControlData* pxControls = m_xParent->GetControlData();
	if (!pxControls)
		return;
	const f32 T = Kelvo_Timers::s_fFrameTime;
	Kelvo_Euler_3 xAngles;
	xAngles.FromMatrix(m_xCameraOrientation);
	xAngles.x = Kelvo_Maths::ClampToRange(xAngles.x - T * (kfPi / 2.0f) * pxControls->m_fLookVertical,
										  -dbg_fCameraTiltLimit, dbg_fCameraTiltLimit);
	xAngles.y = Kelvo_Maths::RadiansToZeroCentredRange(xAngles.y + T * kfPi * pxControls->m_fLookHorizontal);
	xAngles.ToMatrix(m_xCameraOrientation);
	const Kelvo_Vector_3 v(pxControls->m_xDirection.x, 0.0f, pxControls->m_xDirection.y);
	m_xCameraPosition += (v * m_xCameraOrientation) * (T * Vand_ClientEntity_Player::s_fFlySpeed);
}
