/*
 * Continues the combo with the second punch. It has no start step of its own, so the follow-ups
 * are closed while the start is being tested, then opened by the update at the hit frame.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch_Combo_2.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

Vand_Move_Punch_Combo_2::Vand_Move_Punch_Combo_2(Vand_Movement_System* pxParent)
	: Vand_Player_Move_Melee(pxParent, Kelvo_GetHashID("Vand_Move_Punch_Combo_2"))
{
	m_uAnimID = kuAnim;
	SetMoveFlag(kuUseOwnerOri, true);
	SetMoveFlag(kuPreventTarget, false);
}

bool Vand_Move_Punch_Combo_2::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!IsPunchRequestedBy(m_bIsBuddyAI, &Vand_ClientEntity_Player::IsPlayerPunch2Requested))
		return false;
	// Done only once the request has passed, but before the base test, so the flag is cleared even
	// if that test then refuses.
	SetMoveFlag(kuAlwaysCheckNextMoves, false);
	return Vand_Player_Move_Melee::ShouldStart(pxMsg);
}

Vand_Move* Vand_Move_Punch_Combo_2::Update()
{
	OpenFollowUpsOnHit();
	return Vand_Player_Move_Melee::Update();
}
