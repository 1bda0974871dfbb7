#pragma once
// Sliding down a ladder while down is held above the bottom zone: the slide animation's velocity is
// scaled by a share that grows by the frame time (full speed after 1 s) and drops to 0 on release.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_Ladder.h"

class Vand_Move_LadderSlideDown : public Vand_Move_Ladder
{
public:
	static constexpr u32 kuID = 0x6C0D3338u;
	explicit Vand_Move_LadderSlideDown(Vand_Movement_System* pxParent);
	~Vand_Move_LadderSlideDown() override {}

	Vand_Move* Update() override;
	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	void GetVelocity(Kelvo_Vector_3& v) const override;
	bool HasFinished() const override;

	f32 m_fCurrentSpeedProportion = 0.0f;
};
