#pragma once
// The landing of a companion's jump: always taken as the jump's follow-up, whatever the base rule
// would say, so the jump never ends in the air animation.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_NPC_Move_Land : public Vand_Move
{
public:
	static constexpr u32 kuAnim = 18;

	explicit Vand_NPC_Move_Land(Vand_Movement_System* pxParent);

	bool ShouldStart(const Vand_Msg_Move_Start*) override { return true; }
};
