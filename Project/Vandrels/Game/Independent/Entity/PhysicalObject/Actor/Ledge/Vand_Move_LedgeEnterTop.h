#pragma once
// Dropping onto a ledge from its top: the owner, walking slowly (at most 3 units a second, unless in a
// small fall) out over the edge, is taken to the hang target below and reports the ledge interaction;
// the drop ends as soon as it hangs there.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_Ledge.h"

class Vand_Move_LedgeEnterTop : public Vand_Move_Ledge
{
public:
	static constexpr f32 kfMaxSpeedSquared = 9.0f;
	explicit Vand_Move_LedgeEnterTop(Vand_Movement_System* pxParent);
	~Vand_Move_LedgeEnterTop() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	bool HasFinished() const override;
};
