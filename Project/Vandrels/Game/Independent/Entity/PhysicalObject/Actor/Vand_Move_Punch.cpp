/*
 * Opens the punch combo. The request is checked before the base conditions, a successful start
 * closes the follow-ups, and each update may open them again at the hit frame before the base
 * update runs.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

Vand_Move_Punch::Vand_Move_Punch(Vand_Movement_System* pxParent) : Vand_Player_Move_Melee(pxParent, Kelvo_GetHashID("Vand_Move_Punch"))
{
	m_uAnimID = kuAnim;
	SetMoveFlag(kuUseOwnerOri, true);
	SetMoveFlag(kuPreventTarget, false);
}

bool Vand_Move_Punch::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!IsPunchRequestedBy(m_bIsBuddyAI, &Vand_ClientEntity_Player::IsPlayerPunch1Requested))
		return false;
	return Vand_Player_Move_Melee::ShouldStart(pxMsg);
}

bool Vand_Move_Punch::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Player_Move_Melee::Start(pxMsg))
		return false;
	// The flag may still be set from the last time this punch ran; left so, the next punch could
	// cut in before this one lands.
	SetMoveFlag(kuAlwaysCheckNextMoves, false);
	if (!m_bIsBuddyAI)
		Vand_ServerEntity_InteractionTrigger::ClientTrigger(VAND_INTERACTION_PLAYER_MELEE);
	return true;
}

Vand_Move* Vand_Move_Punch::Update()
{
	// Comes first so that the base update already sees the flag on the hit frame itself.
	OpenFollowUpsOnHit();
	return Vand_Player_Move_Melee::Update();
}
