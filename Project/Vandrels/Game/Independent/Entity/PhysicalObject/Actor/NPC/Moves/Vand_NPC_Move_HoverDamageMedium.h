#pragma once
// A hovering boss's medium flinch, dazed while it lasts.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_DazedFlinch.h"

class Vand_NPC_Move_HoverDamageMedium : public Vand_NPC_Move_DazedFlinch
{
public:
	static constexpr u32 kuAnim = 0x35EF65E2u;

	explicit Vand_NPC_Move_HoverDamageMedium(Vand_Movement_System* pxParent);

	bool Start(const Vand_Msg_Move_Start* pxMsg) override { return StartDazed(pxMsg, kuAnim); }
};
