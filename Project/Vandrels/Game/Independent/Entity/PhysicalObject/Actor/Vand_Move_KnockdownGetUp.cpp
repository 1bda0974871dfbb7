/*
 * Brings a living actor back to its feet. Start asks the server half for health only after the
 * base move has started, and Finish ends the daze and fixes the target at the place where the
 * actor stands.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_KnockdownGetUp.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_KnockdownDazed.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"

Vand_Move_KnockdownGetUp::Vand_Move_KnockdownGetUp(Vand_Movement_System* pxParent)
	: Vand_Move(pxParent, Kelvo_GetHashID("Vand_Move_KnockdownGetUp"))
{
	m_uAnimID = kuAnim;
}

bool Vand_Move_KnockdownGetUp::ShouldStart(const Vand_Msg_Move_Start*)
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	return pxOwner && pxOwner->m_fHealth > 0.0f;
}

bool Vand_Move_KnockdownGetUp::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move::Start(pxMsg))
		return false;
	const f32 fHealth = GetOwner()->m_fHealth;
	// The limit itself is included: 0.005 and 0.01 ask for a restore, 0.02 keeps the health it
	// has.
	if (fHealth > 0.0f && fHealth <= Vand_Move_KnockdownDazed::kfDownedHealth)
		SendFromOwner(Vand_ServerEntity_PhysicalObject::MSG_RESTORE_HEALTH, GetOwnerGuid(), nullptr, 0, false);
	return true;
}

void Vand_Move_KnockdownGetUp::Finish()
{
	Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return;
	pxOwner->SendDazedMessage(false);
	// Set before the base Finish, so any use it makes of the target finds the owner's current
	// pose.
	SetTargetPosAndOri(pxOwner->GetCurrentPosition(), pxOwner->GetCurrentOrientation());
	Vand_Move::Finish();
}
