#pragma once
// A hovering boss getting back from its heavy flinch (that move's follow-up); the boss stays dazed
// until it ends.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_DazedFlinch.h"

class Vand_NPC_Move_HoverDamageRecover : public Vand_NPC_Move_DazedFlinch
{
public:
	static constexpr u32 kuAnim = 0xACE2F5AFu;

	explicit Vand_NPC_Move_HoverDamageRecover(Vand_Movement_System* pxParent);
};
