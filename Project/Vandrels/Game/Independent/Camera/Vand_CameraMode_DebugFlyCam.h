#pragma once
// A development camera that flies freely through the level, turned by the look values and moved by
// the movement direction of its player's control data, on the real frame time, so it keeps flying
// while the game is paused. It is tied to no volume and has no collision; the mode list keeps it in
// its debug slot, and while it exists the game camera shows it ahead of every other mode. A player
// without control data leaves it where it is.
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode.h"

class Vand_CameraMode_DebugFlyCam : public Vand_CameraMode
{
public:
	// Radians either way (72 degrees).
	static constexpr f32 dbg_fCameraTiltLimit = 1.2566371f;

	// Starts at the game camera's last unshaken pose.
	explicit Vand_CameraMode_DebugFlyCam(const Vand_GameCamera& rxCamera);

	void Update() override;
};
