#pragma once
// A medium hit reaction: 38 turning to face the attacker, or 39 without turning when hit from behind;
// the actor keeps its target and weapon; refused while the actor flinches.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Flinch.h"

class Vand_Move_MediumFlinch : public Vand_Move_Flinch
{
public:
	static constexpr u32 kuAnim = 38, kuAnimFromBehind = 39;

	explicit Vand_Move_MediumFlinch(Vand_Movement_System* pxParent);

	bool ShouldStart(const Vand_Msg_Move_Start*) override { return OwnerIsStill(); }
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	void Finish() override;
};
