/*
 * Turns the player's position into one engine camera pose per frame. The front mode's
 * m_uCameraVolumeGuid tells which volume is current, and the volume found is compared with it to
 * choose between a change and a further blend step. SetCamera without arguments picks the pose
 * source by priority and passes it to the overload that shakes it and places the engine camera.
 * That overload records the unshaken pose, which later frames use for the detached camera and for
 * the range test of new shakes.
 */
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"

#include <new>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_Default.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/CameraVolume/Vand_ClientEntity_CameraVolume.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

Vand_GameCamera::Vand_GameCamera(const Vand_ClientEntity_Player& rxPlayer) : m_xPlayer(&rxPlayer)
{
	m_xModeList.m_pxParent = this;
}

Vand_GameCamera::~Vand_GameCamera()
{
	m_xModeList.Reset();
	for (Vand_CameraShake& rxShake : m_axCameraShakes)
		rxShake.m_bActive = false;
}

u32 Vand_GameCamera::Update()
{
	// The choice comes first so that a mode added in this frame has its pose computed before
	// SetCamera reads it.
	const u32 uResult = UpdateCameraVolume();
	m_xModeList.Update();
	SetCamera();
	return uResult;
}

// A found volume with another GUID changes the mode, and one with the same GUID advances the
// blend. With no volume found, the first mode is a default camera, a default camera in front goes
// on blending, and a volume's mode gives way to a default one.
u32 Vand_GameCamera::UpdateCameraVolume()
{
	const Vand_CameraMode* pxFront = m_xModeList.GetFrontMode();
	const u32 uCurrentGuid = pxFront ? pxFront->m_uCameraVolumeGuid : Vand_CameraVolumeData::kuNoCameraYet;
	// Every camera volume of the game is the game's class (the factory of its classification makes no
	// other).
	const auto* pxVolume = static_cast<const Vand_ClientEntity_CameraVolume*>(
		Kelvo_ClientEntity_CameraVolume::FindVolume(m_xPlayer->GetPlayerPosition(), uCurrentGuid, GetDefaultTarget()));
	if (pxVolume)
	{
		if (pxVolume->GetGuid() != uCurrentGuid)
			ChangeVolume(*pxVolume, uCurrentGuid);
		else
		{
			// Read from the volume itself each frame, not from the mode's copy, so a changed time
			// takes effect during a blend.
			const ChunkData_Shared& rxShared = pxVolume->m_xProperty.m_xShared;
			f32 fBlendTime = (rxShared.m_uFlags & ChunkData_Shared::kuBlendByTimeToReset) != 0 ? rxShared.m_fTimeToReset
																							   : kfDefaultBlendTime;
			// Written as a negation so that a NaN falls back to the default along with 0 and
			// negative times.
			if (!(fBlendTime > 0.0f))
				fBlendTime = kfDefaultBlendTime;
			m_xModeList.UpdateInterpolation(fBlendTime);
		}
	}
	else if (!pxFront)
		m_xModeList.AddNewMode(new (std::nothrow) Vand_CameraMode_Default(*this, true), false);
	else if (uCurrentGuid == Vand_CameraVolumeData::kuDefaultCameraGuid)
		m_xModeList.UpdateInterpolation(kfDefaultBlendTime);
	else
		BlendBackToDefaultCamera();
	return 1;
}

// No blend step is made in the frame of a change.
void Vand_GameCamera::ChangeVolume(const Vand_ClientEntity_CameraVolume& rxVolume, u32 uCurrentGuid)
{
	const u32 uGuid = rxVolume.GetGuid();
	const bool bBlend = rxVolume.m_xProperty.ShouldInterpolateFrom(uCurrentGuid);
	// A mode still listed for this volume is tried first, so stepping back and forth between
	// volumes need not allocate a new one.
	if (!m_xModeList.TrySwapModes(uGuid, bBlend))
		m_xModeList.AddNewMode(Vand_CameraMode::Create(*this, rxVolume.m_xProperty, uGuid), bBlend);
}

// Leaving every volume always blends, whatever the volume's interpolation list says; an older default
// camera still listed is brought back.
void Vand_GameCamera::BlendBackToDefaultCamera()
{
	if (!m_xModeList.TrySwapModes(Vand_CameraVolumeData::kuDefaultCameraGuid, true))
		m_xModeList.AddNewMode(new (std::nothrow) Vand_CameraMode_Default(*this, false), true);
}

void Vand_GameCamera::SetCamera()
{
	// The final pose is left as it was, so shakes started during a cutscene are ranged from the
	// last position placed before it.
	if (Kelvo_Render::s_bCutsceneHasCameraControl)
		return;
	f32 fFOV;
	bool bForceFOV;
	Kelvo_Matrix_3x3 xOrientation;
	// The position stays where the camera was last placed, while the aim and field of view still
	// follow the modes. This wins over the debug fly camera.
	if (m_bDetached)
	{
		Kelvo_Vector_3 xLookAt;
		m_xModeList.GetInterpolatedLookAtPosition(xLookAt);
		Vand_CameraMode::LookFromTo(xOrientation, m_xFinalPosition, xLookAt);
		m_xModeList.GetInterpolatedFOV(fFOV, bForceFOV);
		SetCamera(m_xFinalPosition, xOrientation, fFOV, bForceFOV);
		return;
	}
	if (const Vand_CameraMode* pxFly = m_xModeList.GetDebugFlyCam())
	{
		SetCamera(pxFly->m_xCameraPosition, pxFly->m_xCameraOrientation, pxFly->GetFOV(), false);
		return;
	}
	const Vand_CameraMode* pxFront = m_xModeList.GetFrontMode();
	if (!pxFront)
		return;
	if (pxFront->m_fInterpolationWeight < 1.0f)
	{
		Kelvo_Vector_3 xPosition, xLookAt;
		m_xModeList.GetInterpolatedPosition(xPosition);
		m_xModeList.GetInterpolatedLookAtPosition(xLookAt);
		Vand_CameraMode::LookFromTo(xOrientation, xPosition, xLookAt);
		m_xModeList.GetInterpolatedFOV(fFOV, bForceFOV);
		// The test needs the blended position, so the blend is worked out even when it is then
		// dropped. After a forced cut, control falls through and the front mode's own pose is
		// placed in the same frame.
		if (!pxFront->IsCutForced(xPosition))
		{
			SetCamera(xPosition, xOrientation, fFOV, bForceFOV);
			return;
		}
		m_xModeList.ResetBlended(true);
	}
	SetCamera(pxFront->m_xCameraPosition, pxFront->m_xCameraOrientation, pxFront->GetFOV(), false);
}

void Vand_GameCamera::SetCamera(const Kelvo_Vector_3& xPos, const Kelvo_Matrix_3x3& xOriMat, f32 fFOV, bool bForceFOV)
{
	// The orientation is copied because the shakes change it, and the caller's value is recorded
	// at the end.
	const Kelvo_Vector_3 xPosition = xPos;
	Kelvo_Matrix_3x3 xOrientation = xOriMat;
	for (Vand_CameraShake& rxShake : m_axCameraShakes)
	{
		// Each shake turns the result of the slots before it, so several shakes add up in slot
		// order.
		rxShake.Update(&xPosition);
		rxShake.Apply(&xOrientation);
	}
	// The calls below name no camera, so the index has to be selected before them, including
	// before the field of view is read back.
	Kelvo_Camera::SetCameraIndex(u32(m_iCameraIndex));
	Kelvo_Camera::SetPosition(xPosition);
	Kelvo_Camera::SetOrientation(xOrientation);
	const u32 uViews = Vand_Settings::IsMiniGame() ? 1 : Vand_Settings::s_uNumberOfLocalPlayers;
	if (bForceFOV || Kelvo_Maths::Abs(fFOV - Kelvo_Camera::GetHorizontalFieldOfView()) > kfFOVTolerance)
		Kelvo_Camera::SetHorizontalFieldOfView(fFOV, uViews == 1 ? 1.0f : kfSplitScreenAspect);
	// With two views each is 0.5 wide and camera 1 starts at 0.5; with one view camera 0 fills the
	// screen.
	Kelvo_Camera::SetViewingArea(1.0f / f32(uViews), 1.0f, 0.5f * f32(m_iCameraIndex), 0.0f);
	// Recording the shaken pose instead would let a shake leak into the orientation that
	// GetFinalCameraOri returns.
	m_xFinalPosition = xPos;
	m_xFinalOrientation = xOriMat;
}

u32 Vand_GameCamera::GetDefaultTarget() const { return m_xPlayer->GetGuid(); }

const Vand_Player_ControlData* Vand_GameCamera::GetControlData() const { return m_xPlayer->GetControlData(); }

Kelvo_Euler_3 Vand_GameCamera::GetCameraLookOrient() const
{
	const Vand_CameraMode* pxFront = m_xModeList.GetFrontMode();
	if (!pxFront)
		return Kelvo_Maths::ZeroEuler3;
	Kelvo_Euler_3 xAngles;
	xAngles.FromMatrix(pxFront->GetLookOrientation());
	return xAngles;
}

void Vand_GameCamera::SetDefaultCameraOrient(f32 fOrientX, f32 fOrientY)
{
	// This test also covers a missing front mode, and the cast below relies on it.
	if (!IsDefaultCameraActive())
		return;
	auto* pxDefault = static_cast<Vand_CameraMode_Default*>(m_xModeList.GetFrontMode());
	pxDefault->m_fLookOrientX = fOrientX;
	pxDefault->m_fLookOrientY = fOrientY;
}

bool Vand_GameCamera::IsDefaultCameraActive() const
{
	const Vand_CameraMode* pxFront = m_xModeList.GetFrontMode();
	return pxFront && pxFront->GetType() == TYPE_DEFAULT_CAM;
}

Vand_CameraShake* Vand_GameCamera::FreeShakeInRange(const Kelvo_Vector_3& xSourcePosition, f32 fMaxDist)
{
	// A maximum distance of 0 or less, or a NaN, fails this test. Shakes started through the
	// camera therefore have a positive range and fade with distance.
	if (!((xSourcePosition - m_xFinalPosition).Magnitude() < fMaxDist))
		return nullptr;
	for (Vand_CameraShake& rxShake : m_axCameraShakes)
	{
		if (!rxShake.IsActive())
			return &rxShake;
	}
	return nullptr;
}

void Vand_GameCamera::StartShake(f32 fAmplitude, f32 fFrequency, f32 fDuration, u32 uSourceGuid, f32 fMaxDist)
{
	// 999 would make the shake treat its source as a fixed position and leave it at the origin.
	if (uSourceGuid == Vand_CameraShake::kuPositionSource)
		return;
	const Kelvo_Entity_Renderable* pxSource = Kelvo_Entity_Renderable::FindEntity(uSourceGuid);
	if (!pxSource)
		return;
	// The position found here serves the range test alone; the shake looks the entity up again in
	// its own Update.
	if (Vand_CameraShake* pxShake = FreeShakeInRange(pxSource->GetCurrentPosition(), fMaxDist))
		pxShake->Start(fAmplitude, fFrequency, fDuration, uSourceGuid, fMaxDist);
}

void Vand_GameCamera::StartShake(f32 fAmplitude, f32 fFrequency, f32 fDuration, const Kelvo_Vector_3& xSourcePosition,
								 f32 fMaxDist)
{
	if (Vand_CameraShake* pxShake = FreeShakeInRange(xSourcePosition, fMaxDist))
		pxShake->Start(fAmplitude, fFrequency, fDuration, xSourcePosition, fMaxDist);
}
