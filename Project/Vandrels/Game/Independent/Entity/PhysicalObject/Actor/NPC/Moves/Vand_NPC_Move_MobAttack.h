#pragma once
// A mob member's (or any armed non-player character's) attack, ordered by its server with code animation flag 0x20: the ranged weapon's attack animation when it attacks at range (in the mob: when the ranged attack is requested; outside it: whenever it has a ranged weapon), else the hand weapon's.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_NPC_Move_MobAttack : public Vand_Move
{
public:
	static constexpr u32 kuCodeAnimFlag = 0x20;

	explicit Vand_NPC_Move_MobAttack(Vand_Movement_System* pxParent);

	// The owner's weapon attack for the flag; false for an owner that is no NPC.
	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
};
