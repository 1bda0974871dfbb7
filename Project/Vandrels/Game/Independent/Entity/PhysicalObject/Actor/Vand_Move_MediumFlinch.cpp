/*
 * Reacts to a hit according to its side: a hit from behind gets its own animation without a turn,
 * any other turns the actor to the attacker.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_MediumFlinch.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"

Vand_Move_MediumFlinch::Vand_Move_MediumFlinch(Vand_Movement_System* pxParent)
	: Vand_Move_Flinch(pxParent, Kelvo_GetHashID("Vand_Move_MediumFlinch"))
{
	m_uAnimID = kuAnim;
	SetMoveFlag(kuAllowReentry, true);
	SetMoveFlag(kuPreventTarget | kuPreventWeapon, false);
}

bool Vand_Move_MediumFlinch::Start(const Vand_Msg_Move_Start* pxMsg)
{
	PlaySound();
	if (pxMsg)
	{
		const Kelvo_Vector_3 d = pxMsg->m_xDirection.Get();
		if (IsFromBehind(d))
			m_uAnimID = kuAnimFromBehind;
		else
		{
			// Set again on each front hit, since an earlier hit from behind leaves the other
			// animation stored.
			m_uAnimID = kuAnim;
			TurnToAttacker(d);
		}
	}
	return Vand_Move::Start(pxMsg);
}

void Vand_Move_MediumFlinch::Finish()
{
	// Moves the target to where the owner now stands before the base Finish runs.
	if (const Vand_ClientEntity_Actor* pxOwner = GetOwner())
		m_xTargetPosition = pxOwner->GetCurrentPosition();
	Vand_Move::Finish();
}
