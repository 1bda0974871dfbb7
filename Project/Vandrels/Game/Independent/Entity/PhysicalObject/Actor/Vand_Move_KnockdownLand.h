#pragma once
// Landing after a heavy hit: animation 45 played to its end.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_Move_KnockdownLand : public Vand_Move
{
public:
	static constexpr u32 kuAnim = 45;

	explicit Vand_Move_KnockdownLand(Vand_Movement_System* pxParent);
};
