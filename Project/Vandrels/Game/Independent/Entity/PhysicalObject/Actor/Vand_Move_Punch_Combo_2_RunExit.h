#pragma once
// Running out of the second punch: the first punch's run exit with its own animation, ID and combo time.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch_RunExit.h"

class Vand_Move_Punch_Combo_2_RunExit : public Vand_Move_Punch_RunExit
{
public:
	static constexpr u32 kuAnim = 33;

	explicit Vand_Move_Punch_Combo_2_RunExit(Vand_Movement_System* pxParent);

	// How long the combo stays open after the start, seconds.
	static f32 dbg_fPunchRunExit2AllowedComboTime;
};
