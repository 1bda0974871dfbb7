#pragma once
// The second punch of the combo: started by the player's second-punch request (a companion's by its
// punch request), which also closes the follow-ups until this punch's own hit frame.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Player_Move_Melee.h"

class Vand_Move_Punch_Combo_2 : public Vand_Player_Move_Melee
{
public:
	static constexpr u32 kuAnim = 32;

	explicit Vand_Move_Punch_Combo_2(Vand_Movement_System* pxParent);

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	Vand_Move* Update() override;

	bool m_bIsBuddyAI = false;
};
