/*
 * Only selects the landing animation and the wait for it; everything else is left to the base
 * move.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_KnockdownLand.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

Vand_Move_KnockdownLand::Vand_Move_KnockdownLand(Vand_Movement_System* pxParent)
	: Vand_Move(pxParent, Kelvo_GetHashID("Vand_Move_KnockdownLand"))
{
	m_uAnimID = kuAnim;
	SetMoveFlag(kuWaitForAnim, true);
}
