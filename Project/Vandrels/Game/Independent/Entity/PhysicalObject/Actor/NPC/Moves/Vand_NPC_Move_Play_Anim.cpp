/*
 * Plays the animation named in the owner's m_uAnimToPlay. ShouldStart copies the name into the
 * move, HasFinished picks its rule from the flags as they stand when asked, and Finish clears the
 * name, without which a flag still set could start the same order again.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_Play_Anim.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"

namespace
{
Vand_ClientActor_NPC* AsNPC(Vand_ClientEntity_Actor* pxOwner) { return dynamic_cast<Vand_ClientActor_NPC*>(pxOwner); }
} // namespace

Vand_NPC_Move_Play_Anim::Vand_NPC_Move_Play_Anim(Vand_Movement_System* pxParent)
	: Vand_Move(pxParent, Kelvo_GetHashID("Vand_NPC_Move_Play_Anim"))
{
	m_uAnimID = 0;
	SetMoveFlag(kuWaitForAnim | kuUsingActualHashID, true);
	SetMoveFlag(kuUseVelocity, false);
}

bool Vand_NPC_Move_Play_Anim::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	const Vand_ClientActor_NPC* pxNPC = AsNPC(GetOwner());
	if (!pxNPC || !(pxNPC->m_uCodeAnimFlags & (kuPlayOnce | kuPlayUntilCleared)) || !Vand_Move::ShouldStart(pxMsg) ||
		!pxNPC->m_uAnimToPlay)
		return false;
	m_uAnimID = pxNPC->m_uAnimToPlay;
	return true;
}

bool Vand_NPC_Move_Play_Anim::HasFinished() const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return true;
	// Tested first, so with both flags set (0x180) the base rule decides the end.
	if (pxOwner->m_uCodeAnimFlags & kuPlayOnce)
		return Vand_Move::HasFinished();
	if (pxOwner->m_uCodeAnimFlags & kuPlayUntilCleared)
	{
		const Vand_ClientActor_NPC* pxNPC = AsNPC(GetOwner());
		// Reads the owner's current name, not the copy in m_uAnimID, which does not change while
		// the move plays.
		return !pxNPC || pxNPC->m_uAnimToPlay == 0;
	}
	return true;
}

void Vand_NPC_Move_Play_Anim::Finish()
{
	Vand_Move::Finish();
	if (Vand_ClientActor_NPC* pxNPC = AsNPC(GetOwner()))
		pxNPC->m_uAnimToPlay = 0;
}
