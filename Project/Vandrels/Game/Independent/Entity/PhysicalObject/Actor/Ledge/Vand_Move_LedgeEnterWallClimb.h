#pragma once
// Reaching a ledge from the second character's wall climb with the stick pushed up: as the catch from a
// jump, taken to the hang target with a new jump allowed and the ledge interaction reported.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_Ledge.h"

class Vand_Move_LedgeEnterWallClimb : public Vand_Move_Ledge
{
public:
	explicit Vand_Move_LedgeEnterWallClimb(Vand_Movement_System* pxParent);
	~Vand_Move_LedgeEnterWallClimb() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
};
