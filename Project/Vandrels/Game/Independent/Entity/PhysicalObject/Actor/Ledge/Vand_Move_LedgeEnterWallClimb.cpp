/*
 * Catches a ledge for a player who pushes the stick up, with the same animation and flags as the
 * catch from a jump but without its velocity test or its delay on follow-ups. ShouldStart narrows
 * the shared ledge test by the stick; Start lets the base take the ledge before the hang target is
 * worked out from it.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_LedgeEnterWallClimb.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"

Vand_Move_LedgeEnterWallClimb::Vand_Move_LedgeEnterWallClimb(Vand_Movement_System* pxParent)
	: Vand_Move_Ledge(pxParent, Kelvo_GetHashID("Vand_Move_LedgeEnterWallClimb"))
{
	m_uAnimID = 107;
	SetMoveFlag(kuIgnoreGravity | kuHoldAnimAtEnd, true);
	SetMoveFlag(kuUseVelocity | kuResetPosing, false);
	SetAttractorMoveFlag(kuLockCameraBehindPlayer, true);
}

bool Vand_Move_LedgeEnterWallClimb::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Ledge::ShouldStart(pxMsg))
		return false;
	const Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer();
	// An owner that is no player has no stick and is refused.
	return pxPlayer && pxPlayer->m_xMovementStickDirection.y >= 0.1f;
}

bool Vand_Move_LedgeEnterWallClimb::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Ledge::Start(pxMsg))
		return false;
	if (Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer())
		pxPlayer->m_uJumpCount = 0;
	// Needs the attractor taken by Start above. The interaction is reported only once a target
	// exists, so a failed start triggers nothing.
	if (!SetHangTarget())
		return false;
	Vand_ServerEntity_InteractionTrigger::ClientTrigger(VAND_INTERACTION_PLAYER_LEDGE);
	return true;
}
