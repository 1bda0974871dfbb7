#pragma once
// Catching a ledge from a jump or a fall (not while an actor body still rises): the owner is taken to
// the hang target, may jump again, reports the ledge interaction and holds the catch's last frame. For
// its first 0.4 s the follow-ups are tried only once the catch has finished, then every frame.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_Ledge.h"

class Vand_Move_LedgeEnterJump : public Vand_Move_Ledge
{
public:
	static constexpr f32 kfCheckNextMovesDelay = 0.4f;
	explicit Vand_Move_LedgeEnterJump(Vand_Movement_System* pxParent);
	~Vand_Move_LedgeEnterJump() override {}

	Vand_Move* Update() override;
	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;

	f32 m_fCheckNextMovesTimer = 0.0f;
};
