#pragma once
// Hanging still on a ladder, below the top limit, once the move before has finished; it fidgets with
// one of two animations.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_Ladder.h"

class Vand_Move_LadderRest : public Vand_Move_Ladder
{
public:
	static constexpr u32 kuID = 0xA9EB0ACDu;
	explicit Vand_Move_LadderRest(Vand_Movement_System* pxParent);
	~Vand_Move_LadderRest() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	void GetVelocity(Kelvo_Vector_3& v) const override;
	u32 GetFidgetAnim() const override;
};
