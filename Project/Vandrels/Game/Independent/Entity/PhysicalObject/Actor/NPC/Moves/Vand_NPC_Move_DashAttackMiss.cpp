/*
 * Sets up the miss animation to play once rather than loop, with the velocity flag on; the rest is
 * the base move's.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_DashAttackMiss.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

Vand_NPC_Move_DashAttackMiss::Vand_NPC_Move_DashAttackMiss(Vand_Movement_System* pxParent)
	: Vand_Move(pxParent, Kelvo_GetHashID("Vand_NPC_Move_DashAttackMiss"))
{
	m_uAnimID = kuAnim;
	SetMoveFlag(kuUseVelocity, true);
	SetMoveFlag(kuLoopAnim, false);
}
