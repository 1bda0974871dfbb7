/*
 * Picks one of two secondary animations by the side of the hit, then leaves the rest to the base
 * move.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_LightFlinch.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"

Vand_Move_LightFlinch::Vand_Move_LightFlinch(Vand_Movement_System* pxParent)
	: Vand_Move_Flinch(pxParent, Kelvo_GetHashID("Vand_Move_LightFlinch"))
{
	m_uAnimID = kuAnim;
	m_fAnimTweenOutDuration = 0.2f;
	SetMoveFlag(kuSecondaryAnim | kuUseOwnerOri | kuAllowReentry, true);
	SetMoveFlag(kuPreventTarget | kuPreventWeapon, false);
}

bool Vand_Move_LightFlinch::Start(const Vand_Msg_Move_Start* pxMsg)
{
	PlaySound();
	// Both outcomes are assigned because the move object keeps its last animation, and a front hit
	// may follow one from behind.
	if (pxMsg)
		m_uAnimID = IsFromBehind(pxMsg->m_xDirection.Get()) ? kuAnimFromBehind : kuAnim;
	return Vand_Move::Start(pxMsg);
}
