#pragma once
// Mounting a ladder from the bottom by walking into it: the owner, below the top limit and pushing the
// stick towards the ladder or across it, walks onto the axis at 4 units a second facing the climbing
// face, reports the ladder interaction and holds the mount's last frame until a follow-up takes over.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_Ladder.h"

class Vand_Move_LadderEnter : public Vand_Move_Ladder
{
public:
	static constexpr u32 kuID = 0x21B9C33Du;
	explicit Vand_Move_LadderEnter(Vand_Movement_System* pxParent);
	~Vand_Move_LadderEnter() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
};
