#pragma once
// Catching a ladder from a jump: only while the jump falls or is level, the owner is taken onto the
// axis at the nearest rung below its `ladder` marker, facing the climbing face, and reports the ladder
// interaction; the catch is over once the owner is there and turned.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_Ladder.h"

class Vand_Move_LadderEnterJump : public Vand_Move_Ladder
{
public:
	explicit Vand_Move_LadderEnterJump(Vand_Movement_System* pxParent);
	~Vand_Move_LadderEnterJump() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	bool HasFinished() const override;
};
