#pragma once
// The end of a dash attack that missed: a one-shot animation its AI starts by message.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_NPC_Move_DashAttackMiss : public Vand_Move
{
public:
	static constexpr u32 kuAnim = 149;

	explicit Vand_NPC_Move_DashAttackMiss(Vand_Movement_System* pxParent);
};
