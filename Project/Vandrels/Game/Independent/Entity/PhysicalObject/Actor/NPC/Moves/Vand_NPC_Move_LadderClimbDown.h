#pragma once
// An AI-driven companion climbing a ladder down: it ends once the owner has come down to its lower limit, 0.4 above the foot.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_LadderClimb.h"

class Vand_NPC_Move_LadderClimbDown : public Vand_NPC_Move_LadderClimb
{
public:
	static constexpr u32 kuAnim = 84;

	explicit Vand_NPC_Move_LadderClimbDown(Vand_Movement_System* pxParent);

	bool HasFinished() const override;
};
