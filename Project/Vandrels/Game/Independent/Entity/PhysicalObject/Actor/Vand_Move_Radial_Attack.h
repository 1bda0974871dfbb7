#pragma once
// The radial attack, a combo finisher that costs power: started by the player's radial-attack request
// when the power meter holds the cost. It hits all round (half angle pi, damage flag 0x1) from its
// hit frame until it ends. The character puts on its costume, saxophone or bullhorn for it and takes
// it off at the finish or an abort; the saxophone's attack loops and ends after 1.5 s.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Player_Move_Melee.h"

class Vand_Move_Radial_Attack : public Vand_Player_Move_Melee
{
public:
	static constexpr u32 kuAnim = 61;
	static constexpr u32 kuDamageFlags = 0x1;
	static constexpr f32 kfHalfAngle = 3.14159274f;

	explicit Vand_Move_Radial_Attack(Vand_Movement_System* pxParent);

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	bool HasFinished() const override;
	void Finish() override;
	void Abort() override;
	void FillInBeginMeleeMessageData(Vand_Message_Actor_BeginMeleeAttack* pxData) const override;

	// How long the looping (saxophone) attack lasts, seconds.
	static f32 dbg_fWennRadialAttackTime;

private:
	// Takes off what the start put on, once.
	void UndoCostume();

	bool m_bCostumeOn = false;
};
