#pragma once
// Climbing a pole while up is held below the top limit; on release the loop under way plays out.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole.h"

class Vand_Move_Pole_ClimbUp : public Vand_Move_Pole
{
public:
	explicit Vand_Move_Pole_ClimbUp(Vand_Movement_System* pxParent);
	~Vand_Move_Pole_ClimbUp() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool HasFinished() const override;
};
