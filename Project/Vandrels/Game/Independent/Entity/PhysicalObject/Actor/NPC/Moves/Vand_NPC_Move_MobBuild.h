#pragma once
// A mob member building, ordered by its server with code animation flag 0x40: the tool's build animation.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_NPC_Move_MobBuild : public Vand_Move
{
public:
	static constexpr u32 kuCodeAnimFlag = 0x40;

	explicit Vand_NPC_Move_MobBuild(Vand_Movement_System* pxParent);

	// The owner's build animation for the flag; false for an owner that is no NPC.
	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
};
