#pragma once
// A hovering boss's heavy flinch: knocked aside to the left or the right of its facing, whichever way
// the hit pushes it, dazed while it lasts.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_DazedFlinch.h"

class Vand_NPC_Move_HoverDamageHeavy : public Vand_NPC_Move_DazedFlinch
{
public:
	static constexpr u32 kuAnimToSide = 0xEEA1A298u;	// the hit pushes along the side vector
	static constexpr u32 kuAnimOtherSide = 0xE5E911ABu;

	explicit Vand_NPC_Move_HoverDamageHeavy(Vand_Movement_System* pxParent);

	// The side vector is the owner's facing turned a quarter turn about Y.
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
};
