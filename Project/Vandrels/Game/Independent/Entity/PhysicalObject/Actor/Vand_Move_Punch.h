#pragma once
// The first punch of the combo: started by the player's first-punch request (a companion's by its
// punch request), reported to the level as a melee interaction (not by companions); its follow-ups
// are tested from its hit frame on.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Player_Move_Melee.h"

class Vand_Move_Punch : public Vand_Player_Move_Melee
{
public:
	static constexpr u32 kuAnim = 30;

	explicit Vand_Move_Punch(Vand_Movement_System* pxParent);

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	Vand_Move* Update() override;

	bool m_bIsBuddyAI = false;
};
