#pragma once
// The fighting stance between attacks: it starts when the attack before it has finished, the stick is
// at rest and no punch is asked for; it loops, testing its follow-ups every frame, and ends after 5 s
// or as soon as the stick moves.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_Move_Melee_Idle : public Vand_Move
{
public:
	static constexpr u32 kuAnim = 29;
	static constexpr f32 kfMaxTime = 5.0f;

	explicit Vand_Move_Melee_Idle(Vand_Movement_System* pxParent);

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool HasFinished() const override;
};
