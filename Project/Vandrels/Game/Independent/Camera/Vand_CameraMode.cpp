/*
 * Builds the camera mode for a volume's type and gives all modes their common footing: the target
 * they frame and the aim from one point to another. A new mode receives the volume's settings and
 * GUID before it is handed out, so it is ready for its first update. Each frame the target must be
 * resolved before the mode's own update, which reads the position, orientation and offset left
 * here. Derived modes steer that step through the virtual target, raise and offset queries.
 */
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode.h"

#include <new>

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_ChatCam.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_Default.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_HandOfZantorCam.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_JorvWings.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_SpiralCam.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_StaticCam.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

namespace
{
// Without exceptions from new, running out of memory gives null just as an unknown type does, so
// Create needs a single check.
Vand_CameraMode* Allocate(const Vand_GameCamera& rxCamera, s32 iType)
{
	switch (iType)
	{
	case TYPE_FIXED_ANGLE:
		return new (std::nothrow) Vand_CameraMode_FixedAngle(rxCamera);
	case TYPE_STATIC_CAM:
		return new (std::nothrow) Vand_CameraMode_StaticCam(rxCamera);
	case TYPE_RAIL_CAM:
		return new (std::nothrow) Vand_CameraMode_RailCam(rxCamera);
	case TYPE_SPIRAL_CAM:
		return new (std::nothrow) Vand_CameraMode_SpiralCam(rxCamera);
	case TYPE_CHAT_CAM:
		return new (std::nothrow) Vand_CameraMode_ChatCam(rxCamera);
	case TYPE_DEFAULT_CAM:
		return new (std::nothrow) Vand_CameraMode_Default(rxCamera, true);
	case TYPE_HOZ_CAM:
		return new (std::nothrow) Vand_CameraMode_HandOfZantorCam(rxCamera);
	case TYPE_JORVWINGS_CAM:
		return new (std::nothrow) Vand_CameraMode_JorvWings(rxCamera, true);
	default:
		return nullptr;
	}
}
} // namespace

Vand_CameraMode* Vand_CameraMode::Create(const Vand_GameCamera& rxCamera, const Vand_CameraVolumeData& rxData,
										 u32 uVolumeGuid)
{
	Vand_CameraMode* pxMode = Allocate(rxCamera, rxData.m_xShared.m_iType);
	if (!pxMode)
		return nullptr;
	pxMode->SetData(rxData);
	// Replaces the default GUID set by the constructor, which would otherwise mark the mode as
	// made without a volume.
	pxMode->m_uCameraVolumeGuid = uVolumeGuid;
	return pxMode;
}

Vand_CameraMode::Vand_CameraMode(const Vand_GameCamera& rxCamera)
	: m_xParent(&rxCamera), m_xCameraPosition(Kelvo_Maths::ZeroVector3),
	  m_xCameraOrientation(Kelvo_Maths::IdentityMatrix3x3), m_xTargetPosition(Kelvo_Maths::ZeroVector3),
	  m_xTargetOrientation(Kelvo_Maths::IdentityMatrix3x3), m_xTargetOffset(Kelvo_Maths::ZeroVector3),
	  m_uCameraVolumeGuid(Vand_CameraVolumeData::kuDefaultCameraGuid), m_fInterpolationWeight(1.0f), m_fOffsetSpeed(0.0f)
{
}

u32 Vand_CameraMode::GetTarget() const { return m_xParent->GetDefaultTarget(); }

f32 Vand_CameraMode::GetFOV() const { return Vand_GameCamera::GetDefaultFOV(); }

const Vand_ClientEntity_Player* Vand_CameraMode::GetPlayer() const { return m_xParent->m_xPlayer; }

void Vand_CameraMode::UpdateTargetPosOrient()
{
	const u32 uGuid = GetTarget();
	// Only a player target heeds this flag; the other kinds of entity take the offset alone.
	const bool bRaise = IsEnabledOverrideLookAtOffset();
	const f32 fOffset = GetLookAtOffset();
	if (uGuid != Kelvo_Entity::NO_GUID)
	{
		// Players are tried first because they supply their own look-at point, which the plainer
		// entity paths below would not use.
		if (const Vand_ClientEntity_Player* pxPlayer = Vand_ClientEntity_Player::FindPlayer(uGuid))
		{
			TargetPlayer(*pxPlayer, bRaise, fOffset);
			return;
		}
		if (const Vand_ClientEntity_PhysicalObject* pxObject = Vand_ClientEntity_PhysicalObject::FindEntity(uGuid))
		{
			TargetEntity(pxObject->GetCurrentPosition(), pxObject->GetCurrentOrientation(), fOffset);
			return;
		}
		if (const Kelvo_Entity_Renderable* pxEntity = Kelvo_Entity_Renderable::FindEntity(uGuid))
		{
			TargetEntity(pxEntity->GetCurrentPosition(), pxEntity->GetCurrentOrientation(), fOffset);
			return;
		}
	}
	// Also reached when the GUID names an entity that none of the three lookups finds, so a target
	// that disappears hands the view back to the camera's own player.
	TargetPlayer(*GetPlayer(), bRaise, fOffset);
}

// Leaves m_xTargetOffset as it was, unlike the entity path, so an offset set by a mode still
// shifts the look-at point.
void Vand_CameraMode::TargetPlayer(const Vand_ClientEntity_Player& rxPlayer, bool bRaise, f32 fOffset)
{
	if (bRaise)
	{
		m_xTargetPosition = rxPlayer.GetPlayerPosition();
		// Y points down, so subtracting raises the point: a player at y = 10 with an offset of 1.7
		// is looked at at 8.3.
		m_xTargetPosition.y -= fOffset;
	}
	else
		rxPlayer.GetLookAtPosition(m_xTargetPosition);
	m_xTargetOrientation = rxPlayer.GetPlayerOrientation();
}

// The offset is 0.0 unless the mode raises its look-at point, so it is always subtracted.
void Vand_CameraMode::TargetEntity(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation, f32 fOffset)
{
	m_xTargetPosition = xPosition;
	m_xTargetPosition.y -= fOffset;
	m_xTargetOrientation = xOrientation;
	// Clears any offset left from an earlier target, so the look-at point is exactly the raised
	// position.
	m_xTargetOffset = Kelvo_Maths::ZeroVector3;
}

void Vand_CameraMode::LookFromTo(Kelvo_Matrix_3x3& xOut, const Kelvo_Vector_3& xFrom, const Kelvo_Vector_3& xTo)
{
	const Kelvo_Vector_3 d = xTo - xFrom;
	const f32 fLength = d.Magnitude();
	// Coinciding points give no direction, and dividing by the zero length would spoil the matrix.
	if (fLength == 0.0f)
		xOut = Kelvo_Maths::IdentityMatrix3x3;
	else
		Kelvo_Maths::OrientationFromDirection(xOut, d / fLength);
}
