#pragma once
// Hanging still from a ledge, facing the wall, once the move before has finished; it fidgets with one
// of four animations and may be broken off.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_Ledge.h"

class Vand_Move_LedgeRest : public Vand_Move_Ledge
{
public:
	explicit Vand_Move_LedgeRest(Vand_Movement_System* pxParent);
	~Vand_Move_LedgeRest() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool CanBeAborted() const override { return true; }
	u32 GetFidgetAnim() const override;
};
