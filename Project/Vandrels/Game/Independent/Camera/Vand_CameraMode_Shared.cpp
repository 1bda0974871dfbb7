/*
 * Answers the queries for look-at offset, target and field of view from the volume's settings when
 * the matching flag is set, otherwise from a fallback.
 */
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_Shared.h"

f32 Vand_CameraMode_Shared::GetLookAtOffset() const
{
	return IsEnabledOverrideLookAtOffset() ? m_xShared.m_fLookAtOffset : 0.0f;
}

u32 Vand_CameraMode_Shared::GetTarget() const
{
	return HasFlag(ChunkData_Shared::kuOwnTarget) ? m_xShared.m_uTarget : Vand_CameraMode::GetTarget();
}

f32 Vand_CameraMode_Shared::GetFOV() const
{
	return HasFlag(ChunkData_Shared::kuOwnFOV) ? m_xShared.m_fFOV : Vand_CameraMode::GetFOV();
}
