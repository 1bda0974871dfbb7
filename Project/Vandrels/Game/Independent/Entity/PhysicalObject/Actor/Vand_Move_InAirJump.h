#pragma once
// A player's second jump in mid-air: allowed at or above the take-off height once the take-off has
// handed over, it gives the smaller in-air jump height afresh and a flat speed that covers the in-air
// jump distance over the arc and the fall back to the take-off height. It ends below that height.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Kelvo_Sound_Event;

class Vand_Move_InAirJump : public Vand_Move
{
public:
	static constexpr u32 kuAnimEntry = 21;

	explicit Vand_Move_InAirJump(Vand_Movement_System* pxParent);

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	void GetVelocity(Kelvo_Vector_3& v) const override;
	void Finish() override;
	bool HasFinished() const override;
	bool CanBeAborted() const override { return true; }

	const Kelvo_Sound_Event* m_pxSoundEvent = nullptr;
	f32 m_fMaxHorizontalVelocity = 0.0f; // m/s
};
