#pragma once
// Sliding down a pole at the slide animation's full speed while down is held above the bottom zone.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole.h"

class Vand_Move_Pole_SlideDown : public Vand_Move_Pole
{
public:
	explicit Vand_Move_Pole_SlideDown(Vand_Movement_System* pxParent);
	~Vand_Move_Pole_SlideDown() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool HasFinished() const override;
};
