#pragma once
// Holding still on a pole once the move before has finished; in the bottom zone it lasts until down is
// held. It fidgets with one of four animations.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole.h"

class Vand_Move_Pole_Rest : public Vand_Move_Pole
{
public:
	explicit Vand_Move_Pole_Rest(Vand_Movement_System* pxParent);
	~Vand_Move_Pole_Rest() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool HasFinished() const override;
	u32 GetFidgetAnim() const override;
};
