/*
 * Sets up the shared climb for the downward direction and ends it by the owner's height.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_LadderClimbDown.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

Vand_NPC_Move_LadderClimbDown::Vand_NPC_Move_LadderClimbDown(Vand_Movement_System* pxParent)
	: Vand_NPC_Move_LadderClimb(pxParent, Kelvo_GetHashID("Vand_NPC_Move_LadderClimbDown"), kuAnim, false)
{
}

bool Vand_NPC_Move_LadderClimbDown::HasFinished() const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner || Vand_Move_Attractor::HasFinished())
		return true;
	// Coming down raises Y: with the foot at 10 the limit is 9.6, so the climb goes on at 9.5 and
	// ends at 9.6.
	return pxOwner->GetCurrentPosition().y >= m_fLowerHeightLimit;
}
