/*
 * Sets up the shared run exit with the second punch's values; the combo time is passed by
 * reference, so later changes to the static take effect.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch_Combo_2_RunExit.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

f32 Vand_Move_Punch_Combo_2_RunExit::dbg_fPunchRunExit2AllowedComboTime = 0.5f;

Vand_Move_Punch_Combo_2_RunExit::Vand_Move_Punch_Combo_2_RunExit(Vand_Movement_System* pxParent)
	: Vand_Move_Punch_RunExit(pxParent, Kelvo_GetHashID("Vand_Move_Punch_Combo_2_RunExit"), kuAnim,
							  dbg_fPunchRunExit2AllowedComboTime)
{
}
