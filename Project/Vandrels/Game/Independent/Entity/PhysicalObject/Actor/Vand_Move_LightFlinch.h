#pragma once
// A light hit reaction: a secondary animation over the current one (36, or 37 when hit from behind),
// the actor keeping its facing, its target and weapon; refused while the actor flinches.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Flinch.h"

class Vand_Move_LightFlinch : public Vand_Move_Flinch
{
public:
	static constexpr u32 kuAnim = 36, kuAnimFromBehind = 37;

	explicit Vand_Move_LightFlinch(Vand_Movement_System* pxParent);

	bool ShouldStart(const Vand_Msg_Move_Start*) override { return OwnerIsStill(); }
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
};
