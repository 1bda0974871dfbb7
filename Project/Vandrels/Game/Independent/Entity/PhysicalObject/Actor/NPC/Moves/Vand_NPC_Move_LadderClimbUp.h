#pragma once
// An AI-driven companion climbing a ladder up: it ends once the owner is at most 0.01 below its upper limit (the ladder's top less its climbing marker's height).
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_LadderClimb.h"

class Vand_NPC_Move_LadderClimbUp : public Vand_NPC_Move_LadderClimb
{
public:
	static constexpr u32 kuAnim = 83;

	explicit Vand_NPC_Move_LadderClimbUp(Vand_Movement_System* pxParent);

	bool HasFinished() const override;
};
