#pragma once
// The third punch, a combo finisher: started by the player's third-punch request (a companion's by its
// punch request); it hits with the metrics' combo-end punch, knocking down (damage flag 0x1).
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Player_Move_Melee.h"

class Vand_Move_Punch_Combo_3 : public Vand_Player_Move_Melee
{
public:
	static constexpr u32 kuAnim = 34;
	static constexpr u32 kuDamageFlags = 0x1;

	explicit Vand_Move_Punch_Combo_3(Vand_Movement_System* pxParent);

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	void FillInBeginMeleeMessageData(Vand_Message_Actor_BeginMeleeAttack* pxData) const override;

	bool m_bIsBuddyAI = false;
};
