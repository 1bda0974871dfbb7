#pragma once
// A long fall: the body's downward speed is held to the metrics' cap, the heading turns towards the
// wanted air heading at the fall turn rate, and the flat velocity follows the wanted air velocity
// scaled by the fall adjustment (the carried velocity, cut to that length, until the stick asks for
// one). It loops the falling animation until a follow-up (the landing) takes over.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_Move_Falling : public Vand_Move
{
public:
	static constexpr u32 kuAnimEntry = 23;
	// Below this squared length the wanted air velocity counts as none.
	static constexpr f32 kfMinRequestedAirVelSquared = 0.001f;

	explicit Vand_Move_Falling(Vand_Movement_System* pxParent);

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	Vand_Move* Update() override;
	void GetVelocity(Kelvo_Vector_3& v) const override;
	void GetOrient(Kelvo_Matrix_3x3& m) const override;

	f32 m_fEulerY = 0.0f; // heading, radians
	Kelvo_Vector_3 m_xCurrentVelocity = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
};
