/*
 * Moves an airborne owner onto the hang target and delays the follow-up moves. ShouldStart adds a
 * velocity condition to the shared ledge test, Start sets up the hang and restarts the delay, and
 * Update counts the delay in game time until the follow-ups are opened.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_LedgeEnterJump.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"

Vand_Move_LedgeEnterJump::Vand_Move_LedgeEnterJump(Vand_Movement_System* pxParent)
	: Vand_Move_Ledge(pxParent, Kelvo_GetHashID("Vand_Move_LedgeEnterJump"))
{
	m_uAnimID = 107;
	SetMoveFlag(kuIgnoreGravity | kuHoldAnimAtEnd, true);
	SetMoveFlag(kuUseVelocity | kuResetPosing, false);
	SetAttractorMoveFlag(kuLockCameraBehindPlayer, true);
}

bool Vand_Move_LedgeEnterJump::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Ledge::ShouldStart(pxMsg))
		return false;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return false;
	const Kelvo_Physics_Object* pxBody = pxOwner->m_pxDynamicObject;
	// Y grows downwards, so a value of 0 or more means the body is not rising. An owner without a
	// body, or with one of another type, skips the velocity test.
	return !pxBody || pxBody->m_eType != KELVO_PHYSICS_OBJECT_ACTOR || pxBody->GetActorJumpVelocity().y >= 0.0f;
}

bool Vand_Move_LedgeEnterJump::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Ledge::Start(pxMsg))
		return false;
	// The move object is used again for later catches, so the flag and timer left by the last one
	// must be cleared here.
	SetMoveFlag(kuAlwaysCheckNextMoves, false);
	m_fCheckNextMovesTimer = 0.0f;
	if (Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer())
		pxPlayer->m_uJumpCount = 0;
	if (!SetHangTarget())
		return false;
	Vand_ServerEntity_InteractionTrigger::ClientTrigger(VAND_INTERACTION_PLAYER_LEDGE);
	return true;
}

Vand_Move* Vand_Move_LedgeEnterJump::Update()
{
	m_fCheckNextMovesTimer += Kelvo_Timers::s_fGameTime;
	// With frames of 0.125 s the timer reads 0.375 after three updates and 0.5 after the fourth,
	// which sets the flag.
	if (m_fCheckNextMovesTimer >= kfCheckNextMovesDelay)
		SetMoveFlag(kuAlwaysCheckNextMoves, true);
	return Vand_Move::Update();
}
