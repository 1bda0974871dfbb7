#pragma once
// Climbing off the top of a ladder with up held once the top limit is within 0.01: the owner is lifted
// to the top limit and the exit animation carries it over the top, off the axis.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_Ladder.h"

class Vand_Move_LadderExitTop : public Vand_Move_Ladder
{
public:
	explicit Vand_Move_LadderExitTop(Vand_Movement_System* pxParent);
	~Vand_Move_LadderExitTop() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
};
