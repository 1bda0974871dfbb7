#pragma once
// Stopping a slide down a pole: the last follow-up of the slide, taken whenever neither the drop-off
// nor a jump took over.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole.h"

class Vand_Move_Pole_SlideStop : public Vand_Move_Pole
{
public:
	explicit Vand_Move_Pole_SlideStop(Vand_Movement_System* pxParent);
	~Vand_Move_Pole_SlideStop() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
};
