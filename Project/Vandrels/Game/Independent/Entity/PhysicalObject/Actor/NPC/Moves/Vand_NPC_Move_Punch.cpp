/*
 * Starts a melee punch from the owner's punch request and uses the request up.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_Punch.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

Vand_NPC_Move_Punch::Vand_NPC_Move_Punch(Vand_Movement_System* pxParent)
	: Vand_Move_Melee(pxParent, Kelvo_GetHashID("Vand_NPC_Move_Punch"))
{
	m_uAnimID = kuAnim;
}

bool Vand_NPC_Move_Punch::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner || !pxOwner->IsPunchRequested() || !Vand_Move_Melee::ShouldStart(pxMsg))
		return false;
	// Cleared only after the checks have passed, so a request the base rule refuses for now stays
	// for a later try.
	pxOwner->RequestPunch(false);
	return true;
}
