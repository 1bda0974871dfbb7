/*
 * Ties a looping animation to the owner's m_fStunTimer: the move can start while the timer is
 * above zero and ends once it is not. It only reads the timer.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_Stunned.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

Vand_NPC_Move_Stunned::Vand_NPC_Move_Stunned(Vand_Movement_System* pxParent)
	: Vand_Move(pxParent, Kelvo_GetHashID("Vand_NPC_Move_Stunned"))
{
	m_uAnimID = kuAnim;
	SetMoveFlag(kuLoopAnim, true);
}

bool Vand_NPC_Move_Stunned::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	return pxOwner && pxOwner->m_fStunTimer > 0.0f && Vand_Move::ShouldStart(pxMsg);
}

bool Vand_NPC_Move_Stunned::HasFinished() const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	// The timer can end the loop at once; with time left, or without an owner, the base rule
	// decides.
	if (pxOwner && pxOwner->m_fStunTimer <= 0.0f)
		return true;
	return Vand_Move::HasFinished();
}
