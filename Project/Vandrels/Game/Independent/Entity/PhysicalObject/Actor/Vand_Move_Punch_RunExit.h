#pragma once
// Running out of the first punch: started on the punch's hit frame with the stick more than half way
// out. For the combo time after its start the combo stays open (its follow-ups are tested every
// frame); after it, it ends on a punch request or once the stick drops below 0.3, else with its
// animation. The second punch's run exit is the same with its own animation, ID and combo time.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_Move_Punch_RunExit : public Vand_Move
{
public:
	static constexpr u32 kuAnim = 31;
	static constexpr f32 kfStartControlSpeed = 0.5f;
	static constexpr f32 kfStopControlSpeed = 0.3f;

	explicit Vand_Move_Punch_RunExit(Vand_Movement_System* pxParent);

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	Vand_Move* Update() override;
	bool HasFinished() const override;

	// How long the combo stays open after the start, seconds.
	static f32 dbg_fPunchRunExitAllowedComboTime;

	f32 m_fContinueComboTimer = 0.0f;

protected:
	Vand_Move_Punch_RunExit(Vand_Movement_System* pxParent, u32 uID, u32 uAnim, const f32& rfComboTime);

private:
	const f32& m_rfComboTime;
};
