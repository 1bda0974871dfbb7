#pragma once
// Climbing a ladder one loop of the climb animation at a time while up is held and the top limit is
// more than 0.01 away. Each wrap of the loop raises the reference position by one loop's displacement,
// so the root motion carries on from the height reached; on release the current loop plays out.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_Ladder.h"

class Vand_Move_LadderClimbUp : public Vand_Move_Ladder
{
public:
	static constexpr u32 kuID = 0x998287B5u;
	explicit Vand_Move_LadderClimbUp(Vand_Movement_System* pxParent);
	~Vand_Move_LadderClimbUp() override {}

	Vand_Move* Update() override;
	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	bool HasFinished() const override;

	f32 m_fDistanceMovedPerLoop = 0.0f;
};
