#pragma once
// Turning 45 degrees right round a pole over the turn animation, with the stick pushed right; the
// `poleclimb` marker stays on the axis while the owner circles the pole.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole.h"

class Vand_Move_Pole_TurnRight : public Vand_Move_Pole
{
public:
	explicit Vand_Move_Pole_TurnRight(Vand_Movement_System* pxParent);
	~Vand_Move_Pole_TurnRight() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	void GetPosition(Kelvo_Vector_3& p) const override;
	void GetOrient(Kelvo_Matrix_3x3& m) const override;
};
