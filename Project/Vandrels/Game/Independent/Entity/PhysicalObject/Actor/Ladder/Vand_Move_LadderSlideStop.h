#pragma once
// Stopping a slide when down is let go: the owner is taken to the nearest rung below its `ladder`
// marker within the first quarter of the stop animation.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_Ladder.h"

class Vand_Move_LadderSlideStop : public Vand_Move_Ladder
{
public:
	explicit Vand_Move_LadderSlideStop(Vand_Movement_System* pxParent);
	~Vand_Move_LadderSlideStop() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
};
