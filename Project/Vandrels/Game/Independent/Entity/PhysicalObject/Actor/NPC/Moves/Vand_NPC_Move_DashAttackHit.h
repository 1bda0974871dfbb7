#pragma once
// The end of a dash attack that reached its target: a one-shot animation its AI starts by message.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_NPC_Move_DashAttackHit : public Vand_Move
{
public:
	static constexpr u32 kuAnim = 148;

	explicit Vand_NPC_Move_DashAttackHit(Vand_Movement_System* pxParent);
};
