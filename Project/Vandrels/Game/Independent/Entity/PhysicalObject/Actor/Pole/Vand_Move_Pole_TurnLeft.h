#pragma once
// Turning 45 degrees left round a pole over the turn animation, with the stick pushed left; the
// `poleclimb` marker stays on the axis while the owner circles the pole.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole.h"

class Vand_Move_Pole_TurnLeft : public Vand_Move_Pole
{
public:
	explicit Vand_Move_Pole_TurnLeft(Vand_Movement_System* pxParent);
	~Vand_Move_Pole_TurnLeft() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	void GetPosition(Kelvo_Vector_3& p) const override;
	void GetOrient(Kelvo_Matrix_3x3& m) const override;
};
