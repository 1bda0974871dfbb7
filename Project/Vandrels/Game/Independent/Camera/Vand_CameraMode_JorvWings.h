#pragma once
// The glide camera: a reduced default follow camera for a flying or gliding player. It has no look
// input, locked-target turning, slope or landing correction or lagging height: it always eases back
// behind the player's facing and towards level, and while the player moves it also turns and pitches
// towards the direction of flight. It aims 0.9 m above the player and uses the default camera's
// springs (with the game's default ignored polygon flags), follow distance and field-of-view table.
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_Shared.h"

class Vand_ClientEntity_Player;

class Vand_CameraMode_JorvWings : public Vand_CameraMode_Shared
{
public:
	static constexpr u16 kusNearSpringExtraFlags = 0x200;

	// With bBehindPlayer the camera starts level behind the player's facing, otherwise it continues
	// the game camera's last view.
	Vand_CameraMode_JorvWings(const Vand_GameCamera& rxCamera, bool bBehindPlayer);

	void Update() override;

	f32 m_fLookOrientX = 0.0f;
	f32 m_fLookOrientY = 0.0f;
	f32 m_fCurrentOffsetNear;
	f32 m_fCurrentOffsetFar;
	Kelvo_Vector_3 m_xVelocitySamples[4] = {};
	u32 m_uCurrentVelocitySample = 0;

private:
	void TurnTowardsFlight(const Vand_ClientEntity_Player& rxPlayer, f32 dt);
};
