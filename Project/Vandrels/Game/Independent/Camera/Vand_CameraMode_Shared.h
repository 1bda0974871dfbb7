#pragma once
// A camera mode that carries a camera volume's shared settings (m_xShared): its type, and the flags
// that give it its own field of view, its own target and a raised look-at point. Every mode made for
// a volume derives from it.
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode.h"

class Vand_CameraMode_Shared : public Vand_CameraMode
{
public:
	// The settings start at 0 until SetData (or a subclass) fills them.
	explicit Vand_CameraMode_Shared(const Vand_GameCamera& rxCamera) : Vand_CameraMode(rxCamera) {}

	void SetData(const Vand_CameraVolumeData& rxData) override { m_xShared = rxData.m_xShared; }
	CameraType GetType() const override { return CameraType(m_xShared.m_iType); }
	bool IsEnabledOverrideLookAtOffset() const override { return HasFlag(ChunkData_Shared::kuRaiseLookAt); }
	f32 GetLookAtOffset() const override;
	u32 GetTarget() const override;
	f32 GetFOV() const override;

	bool HasFlag(u32 uFlag) const { return (m_xShared.m_uFlags & uFlag) != 0; }

	ChunkData_Shared m_xShared;
};
