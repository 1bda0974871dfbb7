#pragma once
// The wind-up of a non-player character's dash attack: a looping animation, started only by its AI's
// start message (0x8034 with the target's GUID after the common record), during which the character
// turns on the spot to keep facing its target.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_NPC_Move_DashAttackCharge : public Vand_Move
{
public:
	static constexpr u32 kuAnim = 147;

	explicit Vand_NPC_Move_DashAttackCharge(Vand_Movement_System* pxParent);

	// Faces the target from where the owner stands, then the base update.
	Vand_Move* Update() override;
	// Needs the start message; keeps its target.
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	u32 GetStartMsgSize() const override;

	u32 m_uTargetGuid = 999; // 999: none
};
