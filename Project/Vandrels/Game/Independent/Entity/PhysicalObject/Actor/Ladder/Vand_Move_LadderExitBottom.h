#pragma once
// Stepping off a ladder at the bottom, once the owner is within 0.2 of the bottom node or below it; the
// player keeps the heading it leaves with.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_Ladder.h"

class Vand_Move_LadderExitBottom : public Vand_Move_Ladder
{
public:
	static constexpr u32 kuID = 0xFF811B02u;
	explicit Vand_Move_LadderExitBottom(Vand_Movement_System* pxParent);
	~Vand_Move_LadderExitBottom() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
};
