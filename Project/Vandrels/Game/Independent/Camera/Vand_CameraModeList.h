#pragma once
// The camera modes of one game camera and their blend. Slots 0 to 3 hold the blended modes, slot 0
// the newest (the front mode), older ones in higher slots; each carries a weight, and while the
// front mode's weight grows over a blend time the older modes' weights shrink in proportion. When
// the front weight reaches 1 the older modes are deleted. Slot 4 holds the debug fly camera, updated
// with the others but never blended or counted.
//
// The list blends positions, look-at points and fields of view, never orientations: while a blend
// runs the game camera looks from the blended position at the blended look-at point.
//
// Kept after every operation: the blended modes fill slots 0 to m_iNumActiveBlendedModes - 1 with
// no gap, their weights add up to 1 and the front weight is never above 1. Every mode held is owned.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Vector_3;
class Vand_CameraMode;
class Vand_GameCamera;

class Vand_CameraModeList
{
public:
	static constexpr s32 kiMaxBlendedModes = 4;
	static constexpr s32 kiDebugSlot = 4;
	static constexpr s32 kiNumSlots = 5;

	Vand_CameraModeList() = default;
	~Vand_CameraModeList();
	Vand_CameraModeList(const Vand_CameraModeList&) = delete;
	Vand_CameraModeList& operator=(const Vand_CameraModeList&) = delete;

	// Deletes every mode, the debug fly camera too.
	void Reset();
	// Deletes the older modes (and the front one unless kept); a kept front mode gets weight 1.
	void ResetBlended(bool bKeepFront);
	// Each mode's target, then its pose: slots 0 to 4 in order.
	void Update();
	// Deletes the debug fly camera, or makes one at the parent camera's last pose.
	void ToggleDebugFlyCam();
	// Brings an older mode of the volume back to the front, keeping its weight; never when the change
	// is not blended or fewer than two modes are held. True when it did.
	bool TrySwapModes(u32 uVolumeGuid, bool bInterpolate);
	// Puts the new mode in front: blended in from weight 0 (or the weight of the oldest mode it pushes
	// out of a full list), or as a cut that deletes the other blended modes. Null is ignored.
	void AddNewMode(Vand_CameraMode* pxMode, bool bInterpolate);
	// One blend step of the real frame time over the blend time, so blends run while the game is
	// paused.
	void UpdateInterpolation(f32 fBlendTime);

	// Weighted sums over the blended modes; zero with none.
	void GetInterpolatedPosition(Kelvo_Vector_3& xPosition) const;
	void GetInterpolatedLookAtPosition(Kelvo_Vector_3& xPosition) const;
	// The blended field of view, and whether modes of different fields of view are mixed (each with a
	// weight above 0), so that the engine must take every change.
	void GetInterpolatedFOV(f32& fFOV, bool& bForceFOV) const;

	Vand_CameraMode* GetFrontMode() const { return m_apxMode[0]; }
	Vand_CameraMode* GetDebugFlyCam() const { return m_apxMode[kiDebugSlot]; }

	Vand_GameCamera* m_pxParent = nullptr;
	Vand_CameraMode* m_apxMode[kiNumSlots] = {};
	s32 m_iNumActiveBlendedModes = 0;

private:
	void DeleteSlot(s32 iSlot);
};
