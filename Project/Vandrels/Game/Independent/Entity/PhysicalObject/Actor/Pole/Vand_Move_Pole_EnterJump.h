#pragma once
// Catching a pole from a jump: the grab from the ground with the jump's own animation.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_EnterBottom.h"

class Vand_Move_Pole_EnterJump : public Vand_Move_Pole_EnterBottom
{
public:
	explicit Vand_Move_Pole_EnterJump(Vand_Movement_System* pxParent);
	~Vand_Move_Pole_EnterJump() override {}
};
