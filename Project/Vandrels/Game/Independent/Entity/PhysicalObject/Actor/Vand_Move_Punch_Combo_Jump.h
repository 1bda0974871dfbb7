#pragma once
// The jumping combo finisher: started by a jump request after the second punch; it hits with the
// metrics' combo-end jump (damage flag 0x2).
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Player_Move_Melee.h"

class Vand_Move_Punch_Combo_Jump : public Vand_Player_Move_Melee
{
public:
	static constexpr u32 kuAnim = 62;
	static constexpr u32 kuDamageFlags = 0x2;

	explicit Vand_Move_Punch_Combo_Jump(Vand_Movement_System* pxParent);

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	void FillInBeginMeleeMessageData(Vand_Message_Actor_BeginMeleeAttack* pxData) const override;
};
