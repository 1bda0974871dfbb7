#pragma once
// The attack in mid-air: started by a punch request while off the floor, it stops the rise and the
// flight at once, holds the fall to 10 m/s, carries the actor forward at 4 m/s and hits with the
// metrics' jump attack (damage flag 0x2) until it ends, holding its last frame until the landing.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Player_Move_Melee.h"

class Vand_Move_JumpAttack : public Vand_Player_Move_Melee
{
public:
	static constexpr u32 kuAnim = 59;
	static constexpr u32 kuDamageFlags = 0x2;
	static constexpr f32 kfMaxFallSpeed = 10.0f;
	static constexpr f32 kfForwardSpeed = 4.0f;

	explicit Vand_Move_JumpAttack(Vand_Movement_System* pxParent);

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	Vand_Move* Update() override;
	void GetVelocity(Kelvo_Vector_3& v) const override;
	void FillInBeginMeleeMessageData(Vand_Message_Actor_BeginMeleeAttack* pxData) const override;
};
