#pragma once
// The jump off a ladder, ledge or pole: a one-frame move, without gravity, that a player's jump request
// starts from the attractor move. It gives the player the air-control override along the facing
// (backwards unless the stick is pushed forward) and marks the jump as one up the attractor when the
// player is pushing forward more than 1.9 m below its higher node; the take-off then starts at once.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_Move_Attractor_ExitJump : public Vand_Move
{
public:
	// The stick's forward push that jumps up (or on) rather than away.
	static constexpr f32 kfJumpUpStick = 0.9f;
	// How far below the attractor's higher node a jump up must start.
	static constexpr f32 kfJumpUpClearance = 1.9f;

	explicit Vand_Move_Attractor_ExitJump(Vand_Movement_System* pxParent);

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
};
