#pragma once
// Getting up after a knockdown (animation 47), only with health left; a downed actor has its health
// restored by its server half (0x801E), and at the end it is no longer dazed.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_Move_KnockdownGetUp : public Vand_Move
{
public:
	static constexpr u32 kuAnim = 47;

	explicit Vand_Move_KnockdownGetUp(Vand_Movement_System* pxParent);

	bool ShouldStart(const Vand_Msg_Move_Start*) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	void Finish() override;
};
