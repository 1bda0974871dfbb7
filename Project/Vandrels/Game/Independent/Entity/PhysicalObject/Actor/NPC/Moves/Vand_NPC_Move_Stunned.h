#pragma once
// A non-player character's stun: a looping animation from idle while the stun time its server sent
// lasts, ended as soon as that time has run out.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_NPC_Move_Stunned : public Vand_Move
{
public:
	static constexpr u32 kuAnim = 40;

	explicit Vand_NPC_Move_Stunned(Vand_Movement_System* pxParent);

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool HasFinished() const override;
};
