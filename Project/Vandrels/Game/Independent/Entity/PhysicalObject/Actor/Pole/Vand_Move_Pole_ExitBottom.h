#pragma once
// Dropping off a pole at the bottom with down held, when ground lies within 0.7 straight below; gravity
// stays on, and the player keeps the heading it lands with.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole.h"

class Vand_Move_Pole_ExitBottom : public Vand_Move_Pole
{
public:
	static constexpr f32 kfGroundRange = 0.7f;
	explicit Vand_Move_Pole_ExitBottom(Vand_Movement_System* pxParent);
	~Vand_Move_Pole_ExitBottom() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
};
