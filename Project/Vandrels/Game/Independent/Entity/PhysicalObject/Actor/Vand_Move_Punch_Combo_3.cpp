/*
 * Ends the combo with a stronger punch. A third-punch request gates the start, and the begin
 * message is filled from the player's metrics instead of the default values. Nothing here opens
 * follow-ups at the hit frame, unlike the two punches before it.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch_Combo_3.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor.h"

Vand_Move_Punch_Combo_3::Vand_Move_Punch_Combo_3(Vand_Movement_System* pxParent)
	: Vand_Player_Move_Melee(pxParent, Kelvo_GetHashID("Vand_Move_Punch_Combo_3"))
{
	m_uAnimID = kuAnim;
	SetMoveFlag(kuUseOwnerOri, true);
	SetMoveFlag(kuPreventTarget, false);
}

bool Vand_Move_Punch_Combo_3::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!IsPunchRequestedBy(m_bIsBuddyAI, &Vand_ClientEntity_Player::IsPlayerPunch3Requested))
		return false;
	return Vand_Player_Move_Melee::ShouldStart(pxMsg);
}

void Vand_Move_Punch_Combo_3::FillInBeginMeleeMessageData(Vand_Message_Actor_BeginMeleeAttack* pxData) const
{
	// A null payload also gives a null player, so one test covers both cases and the dereference
	// further down is reached only with a real payload. Without a player the base values are used.
	const Vand_ClientEntity_Player* pxPlayer = pxData ? GetOwnerPlayer() : nullptr;
	if (!pxPlayer)
	{
		Vand_Player_Move_Melee::FillInBeginMeleeMessageData(pxData);
		return;
	}
	const Vand_Player_Metrics& m = pxPlayer->GetMetrics();
	FillPlayerAttack(*pxData, m.m_fComboEndPunchDamage, m.m_fComboEndPunchRange, m.m_fComboEndPunchHeight,
					 m.m_fComboEndPunchHalfAngle, kuDamageFlags, 0.0f, true);
}
