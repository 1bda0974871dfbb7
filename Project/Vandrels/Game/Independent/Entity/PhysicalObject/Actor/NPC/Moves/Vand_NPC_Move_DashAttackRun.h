#pragma once
// The charge of a non-player character's dash attack: a looping run its AI starts and ends by message.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_NPC_Move_DashAttackRun : public Vand_Move
{
public:
	static constexpr u32 kuAnim = 150;

	explicit Vand_NPC_Move_DashAttackRun(Vand_Movement_System* pxParent);
};
