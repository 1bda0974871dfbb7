#pragma once
// A non-player character's punch: starts from idle when its server brain asked for one (the punch
// request of the client update), and takes the request so that each ask gives one punch.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Melee.h"

class Vand_NPC_Move_Punch : public Vand_Move_Melee
{
public:
	static constexpr u32 kuAnim = 30;

	explicit Vand_NPC_Move_Punch(Vand_Movement_System* pxParent);

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
};
