/*
 * Ends the combo with a jump attack. Its start hangs on the owner's jump request, not on a punch
 * request, and its begin message takes reach, damage and angle from the player's metrics.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Punch_Combo_Jump.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor.h"

Vand_Move_Punch_Combo_Jump::Vand_Move_Punch_Combo_Jump(Vand_Movement_System* pxParent)
	: Vand_Player_Move_Melee(pxParent, Kelvo_GetHashID("Vand_Move_Punch_Combo_Jump"))
{
	m_uAnimID = kuAnim;
	SetMoveFlag(kuUseOwnerOri, true);
	SetMoveFlag(kuPreventTarget, false);
}

bool Vand_Move_Punch_Combo_Jump::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	// The request flag is only read here, not cleared. A missing owner refuses the start.
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner || !pxOwner->HasActorFlag(Vand_ClientEntity_Actor::kuJumpRequested))
		return false;
	return Vand_Player_Move_Melee::ShouldStart(pxMsg);
}

void Vand_Move_Punch_Combo_Jump::FillInBeginMeleeMessageData(Vand_Message_Actor_BeginMeleeAttack* pxData) const
{
	// Folding the null payload into the player test sends both cases to the base fill, so the
	// dereference below can't meet a null pointer.
	const Vand_ClientEntity_Player* pxPlayer = pxData ? GetOwnerPlayer() : nullptr;
	if (!pxPlayer)
	{
		Vand_Player_Move_Melee::FillInBeginMeleeMessageData(pxData);
		return;
	}
	const Vand_Player_Metrics& m = pxPlayer->GetMetrics();
	FillPlayerAttack(*pxData, m.m_fComboEndJumpDamage, m.m_fComboEndJumpRange, m.m_fComboEndJumpHeight,
					 m.m_fComboEndJumpHalfAngle, kuDamageFlags, 0.0f, true);
}
