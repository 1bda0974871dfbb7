/*
 * Differs from the miss move's setup in the loop flag: the run animation repeats for as long as
 * the move lasts.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_DashAttackRun.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

Vand_NPC_Move_DashAttackRun::Vand_NPC_Move_DashAttackRun(Vand_Movement_System* pxParent)
	: Vand_Move(pxParent, Kelvo_GetHashID("Vand_NPC_Move_DashAttackRun"))
{
	m_uAnimID = kuAnim;
	SetMoveFlag(kuUseVelocity, true);
	SetMoveFlag(kuLoopAnim, true);
}
