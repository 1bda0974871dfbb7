#pragma once
// Stepping off an edge: when the body is off the floor, not rising, with at least 0.8 m of air under
// the model, the fall starts from rest vertically and carries the walking velocity, which falls to the
// metrics' share of itself over their reduce time. It lasts the metrics' ignore-fall time, after which
// the long fall or the landing takes over. It is offered without the base start condition.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_Move_SmallFall : public Vand_Move
{
public:
	// The least height of the model above the ground that makes a fall.
	static constexpr f32 kfMinFallHeight = 0.8f;

	explicit Vand_Move_SmallFall(Vand_Movement_System* pxParent);

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	Vand_Move* Update() override;
	void GetVelocity(Kelvo_Vector_3& v) const override;
	bool HasFinished() const override;

	f32 m_fFallingTimer = 0.0f; // s
	Kelvo_Vector_3 m_xInitialVelocity = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
};
