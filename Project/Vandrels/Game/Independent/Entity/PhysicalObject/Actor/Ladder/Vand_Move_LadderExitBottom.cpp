/*
 * Lets the owner leave the ladder at its foot, judged by height alone with no look at the stick.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderExitBottom.h"

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

Vand_Move_LadderExitBottom::Vand_Move_LadderExitBottom(Vand_Movement_System* pxParent) : Vand_Move_Ladder(pxParent, kuID)
{
	m_uAnimID = 80;
	SetMoveFlag(kuIgnoreGravity | kuSetYOrientOnFinish, true);
}

bool Vand_Move_LadderExitBottom::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Ladder::ShouldStart(pxMsg))
		return false;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	// With the bottom node at 0 the limit is -0.2: an owner at -0.1 may step off, one at exactly
	// -0.2 may not and can still slide.
	return pxOwner && pxOwner->GetCurrentPosition().y > m_fLowerHeightLimit;
}
