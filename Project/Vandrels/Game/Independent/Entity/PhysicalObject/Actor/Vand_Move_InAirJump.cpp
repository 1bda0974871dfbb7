/*
 * Gives a player the second jump and steers it until the body drops below the take-off height.
 * Start works out the launch speed and the flat speed limit from the player's metrics, and
 * GetVelocity uses that limit afterwards. The arithmetic and the launch are shared with
 * Vand_Move_StartJump. The take-off position must already be stored on the player, since the start
 * check, the fall time and the end all measure from it.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_InAirJump.h"

#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Requests.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_StartJump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"

// The hashed name differs from the class name, so a lookup by hash must use this exact string.
Vand_Move_InAirJump::Vand_Move_InAirJump(Vand_Movement_System* pxParent)
	: Vand_Move(pxParent, Kelvo_GetHashID("Vand_Jorv_Move_InAirJump"))
{
	m_uAnimID = kuAnimEntry;
	SetMoveFlag(kuAlwaysCheckNextMoves | kuUseOwnerOri, true);
	SetMoveFlag(kuPreventTarget | kuPreventWeapon | kuPreventFire, false);
}

bool Vand_Move_InAirJump::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move::ShouldStart(pxMsg))
		return false;
	const Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer();
	if (!pxPlayer || !pxPlayer->HasActorFlag(Vand_ClientEntity_Actor::kuInAirJumpRequested))
		return false;
	// A current move that has not finished holds the second jump back; having no current move does
	// not.
	const Vand_Move* pxCurrent = m_pxParentSystem->GetCurrentMove();
	if (pxCurrent && !pxCurrent->HasFinished())
		return false;
	// y grows downwards, so a take-off y no smaller than the current y means the player is level
	// with the take-off or above it.
	return pxPlayer->m_xStartJumpPosition.y >= pxPlayer->GetCurrentPosition().y;
}

bool Vand_Move_InAirJump::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move::Start(pxMsg))
		return false;
	Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer();
	Kelvo_Physics_Object* pxBody = pxPlayer ? pxPlayer->m_pxDynamicObject : nullptr;
	if (!pxBody)
		return false;
	const Vand_Player_Metrics& rxMetrics = pxPlayer->GetMetrics();
	const f32 w = Vand_Move_StartJump::JumpSpeed(rxMetrics.m_fDoubleJumpHeight);
	const f32 fArcTime = Vand_Move_StartJump::JumpTime(w);
	const f32 fCurrentHeight = pxPlayer->m_xStartJumpPosition.y - pxBody->GetPosition().y;
	// Below the take-off height the fall back to it takes no time.
	const f32 fRoot = 2.0f * Vand_Move_StartJump::kfJumpGravity * fCurrentHeight + w * w;
	const f32 fFallTime = fRoot > w * w ? (std::sqrt(fRoot) - w) / Vand_Move_StartJump::kfJumpGravity : 0.0f;
	const f32 fTime = fArcTime + fFallTime;
	// Distance over time: 4 m in 0.8 s allows 5 m/s. A zero time gives no flat speed instead of a
	// division by zero.
	m_fMaxHorizontalVelocity = fTime > 0.0f ? rxMetrics.m_fDoubleJumpDistance / fTime : 0.0f;
	Vand_Move_StartJump::Launch(*pxBody, w);
	pxPlayer->m_uJumpCount = 2;
	if (m_pxSoundEvent)
		Kelvo_Sound_Requests::s_pxRequests->PlayEvent(m_pxSoundEvent->m_uHashID, pxBody->GetPosition(), 1.0f);
	// These records restart with each second jump; the start position must be the body's own,
	// because GetVelocity and Finish measure from it.
	pxPlayer->m_fLastInAirJumpHeight = 0.0f;
	pxPlayer->m_fLastInAirJumpDistance = 0.0f;
	pxPlayer->m_xStartInAirJumpPosition = pxBody->GetPosition();
	Vand_ServerEntity_InteractionTrigger::ClientTrigger(VAND_INTERACTION_PLAYER_DOUBLEJUMP);
	return true;
}

void Vand_Move_InAirJump::GetVelocity(Kelvo_Vector_3& v) const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return;
	// Without an owner v stays as the caller passed it; an owner that is not a player gets zero.
	v = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	if (Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer())
		Vand_Move_StartJump::AirVelocity(*pxPlayer, pxOwner->m_pxDynamicObject, m_fMaxHorizontalVelocity,
										 pxPlayer->m_xStartInAirJumpPosition, pxPlayer->m_fLastInAirJumpHeight, v);
}

void Vand_Move_InAirJump::Finish()
{
	Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer();
	if (pxPlayer && pxPlayer->m_pxDynamicObject)
		pxPlayer->m_fLastInAirJumpDistance =
			Vand_Move_StartJump::FlatDistance(pxPlayer->m_xStartInAirJumpPosition, pxPlayer->m_pxDynamicObject->GetPosition());
	Vand_Move::Finish();
}

bool Vand_Move_InAirJump::HasFinished() const
{
	// Without a player there is nothing to measure, so the move counts as finished.
	const Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer();
	return !pxPlayer || pxPlayer->GetCurrentPosition().y > pxPlayer->m_xStartJumpPosition.y;
}
