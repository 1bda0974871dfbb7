#pragma once
// A heavy hit knocking the actor off its feet: it turns to the attacker, is thrown 4 back and 4 up
// (message 0x8041 to its server half, killing its momentum first), flinches for 0.3 s and hands over
// to its follow-ups (the knockdown landing). It interrupts a lighter flinch but never the knockdown.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Flinch.h"

class Vand_Move_HeavyFlinch : public Vand_Move_Flinch
{
public:
	static constexpr u32 kuAnim = 41;
	static constexpr f32 kfFlinchTime = 0.3f;
	static constexpr f32 kfThrowSpeed = 4.0f;

	explicit Vand_Move_HeavyFlinch(Vand_Movement_System* pxParent);

	bool ShouldStart(const Vand_Msg_Move_Start*) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	bool HasFinished() const override;
	void Abort() override;
	void Finish() override;
};
