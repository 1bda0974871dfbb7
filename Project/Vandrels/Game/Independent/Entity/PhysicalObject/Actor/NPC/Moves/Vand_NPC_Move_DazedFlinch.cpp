/*
 * Brackets a flinch with a pair of dazed messages: StartDazed sends true ahead of the base start,
 * and Finish sends false ahead of the base finish.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_DazedFlinch.h"

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

Vand_NPC_Move_DazedFlinch::Vand_NPC_Move_DazedFlinch(Vand_Movement_System* pxParent, u32 uID) : Vand_Move(pxParent, uID)
{
	m_uAnimID = 0; // no animation until a start names one
	// The IDs the flinches pass in are name hashes, not small numbers such as the dash moves' 149.
	SetMoveFlag(kuUsingActualHashID, true);
}

bool Vand_NPC_Move_DazedFlinch::StartDazed(const Vand_Msg_Move_Start* pxMsg, u32 uAnimHash)
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return false;
	pxOwner->SendDazedMessage(true);
	// Without a message the ID stays as the last start left it.
	if (pxMsg)
		m_uAnimID = uAnimHash;
	return Vand_Move::Start(pxMsg);
}

void Vand_NPC_Move_DazedFlinch::Finish()
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return;
	pxOwner->SendDazedMessage(false);
	Vand_Move::Finish();
}
