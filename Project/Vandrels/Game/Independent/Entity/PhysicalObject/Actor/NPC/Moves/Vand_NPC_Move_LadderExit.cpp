/*
 * Takes the companion off the ladder its current move holds. ShouldStart waits for that move to
 * finish; Start then reads the ladder from it, picks the animation by the nearer end and passes
 * the ladder to its own base start.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_LadderExit.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_LadderEnter.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

Vand_NPC_Move_LadderExit::Vand_NPC_Move_LadderExit(Vand_Movement_System* pxParent)
	: Vand_Move_Attractor(pxParent, Kelvo_GetHashID("Vand_NPC_Move_LadderExit"))
{
	SetMoveFlag(kuUseVelocity, false);
}

bool Vand_NPC_Move_LadderExit::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	const Vand_Move* pxCurrent = m_pxParentSystem->GetCurrentMove();
	return Vand_Move_Attractor::ShouldStart(pxMsg) && pxCurrent && pxCurrent->HasFinished();
}

bool Vand_NPC_Move_LadderExit::Start(const Vand_Msg_Move_Start* pxMsg)
{
	// Accepts whichever attractor move is current, not just a climb; a move of another kind gives
	// null and the start fails.
	const auto* pxClimb = dynamic_cast<const Vand_Move_Attractor*>(m_pxParentSystem->GetCurrentMove());
	const Kelvo_Attractor_Compiled* pxLadder = pxClimb ? pxClimb->GetAttractor() : nullptr;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxLadder || !pxOwner)
		return false;
	SetPendingAttractor(pxClimb->m_uAttractorID);
	// With the foot at Y 10 and the top at 4, a climb down that ended at 9.6 gets the foot
	// animation.
	m_uAnimID = Vand_NPC_Move_LadderEnter::IsNearerFoot(*pxLadder, pxOwner->GetCurrentPosition().y) ? kuAnimAtFoot : kuAnimAtTop;
	return Vand_Move_Attractor::Start(pxMsg);
}
