#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraVolumeData.h"

Vand_CameraVolumeData::Vand_CameraVolumeData()
{
	m_xShared.m_iType = TYPE_FIXED_ANGLE;
	m_xShared.m_uFlags = 0;
	m_xShared.m_fTimeToReset = 1.0f;
	m_xShared.m_fFOV = 1.0471976f;
	m_xShared.m_uTarget = 999;
	m_xShared.m_fLookAtOffset = 0.0f;
	m_xShared.m_iNumInterpolateFrom = 0;
	m_xFixedAngle.m_fRotation = 0.0f;
	m_xFixedAngle.m_fElevation = 0.5235988f;
	m_xFixedAngle.m_fDistance = 6.0f;
	m_xRailCam.m_fSpiralTargetOffset = 2.0f;
	m_xRailCam.m_fRadius = 0.0f;
	for (u32& ruGuid : m_auInterpolateFromGuid)
		ruGuid = 999;
}

bool Vand_CameraVolumeData::ShouldInterpolateFrom(u32 uFromVolumeGuid) const
{
	if (uFromVolumeGuid == kuNoCameraYet)
		return false;
	if (uFromVolumeGuid == kuDefaultCameraGuid)
		return true;
	const s32 iCount = m_xShared.m_iNumInterpolateFrom;
	const u32 uCount = iCount < 0 ? 0 : (u32(iCount) < kuMaxInterpolateFrom ? u32(iCount) : kuMaxInterpolateFrom);
	for (u32 i = 0; i < uCount; ++i)
	{
		if (m_auInterpolateFromGuid[i] == uFromVolumeGuid)
			return true;
	}
	return false;
}
