/*
 * Holds a player in a looping stance until something else is wanted. Starting needs a finished or
 * absent current move, a resting stick and no punch request, while finishing needs only time or
 * stick movement. Both tests look the player up afresh by the owner's GUID.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Melee_Idle.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

Vand_Move_Melee_Idle::Vand_Move_Melee_Idle(Vand_Movement_System* pxParent) : Vand_Move(pxParent, Kelvo_GetHashID("Vand_Move_Melee_Idle"))
{
	m_uAnimID = kuAnim;
	SetMoveFlag(kuAlwaysCheckNextMoves | kuUseOwnerOri | kuLoopAnim, true);
	SetMoveFlag(kuPreventTarget | kuPreventWeapon | kuPreventFire, false);
}

bool Vand_Move_Melee_Idle::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move::ShouldStart(pxMsg))
		return false;
	const Vand_Move* pxCurrent = m_pxParentSystem ? m_pxParentSystem->GetCurrentMove() : nullptr;
	// Without this the stance could cut off an attack that is still playing. No current move at
	// all is fine.
	if (pxCurrent && !pxCurrent->HasFinished())
		return false;
	const Vand_ClientEntity_Player* pxPlayer = Vand_ClientEntity_Player::FindPlayer(GetOwnerGuid());
	// An owner that isn't a player never enters the stance.
	return pxPlayer && pxPlayer->m_fControlSpeed == 0.0f && !pxPlayer->IsPlayerPunch1Requested() &&
		   !pxPlayer->IsPlayerPunch2Requested() && !pxPlayer->IsPlayerPunch3Requested();
}

bool Vand_Move_Melee_Idle::HasFinished() const
{
	// The limit is strict: at exactly 5.0 s the stance still holds. If the player can't be found,
	// this line alone decides the end.
	if (Vand_Move::HasFinished() || m_fLifetimeTimer > kfMaxTime)
		return true;
	const Vand_ClientEntity_Player* pxPlayer = Vand_ClientEntity_Player::FindPlayer(GetOwnerGuid());
	return pxPlayer && pxPlayer->m_fControlSpeed > 0.0f;
}
