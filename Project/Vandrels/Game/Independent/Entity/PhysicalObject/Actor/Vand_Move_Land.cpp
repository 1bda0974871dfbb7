/*
 * Picks a landing animation from the stick and closes the player's jump. AnimForControlSpeed is
 * the one rule for that choice: Start stores its result in m_uAnimID, and HasFinished asks again
 * and compares, so both must keep using it. An owner that is not a player counts as an unpushed
 * stick.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Land.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_StartJump.h"

Vand_Move_Land::Vand_Move_Land(Vand_Movement_System* pxParent) : Vand_Move(pxParent, Kelvo_GetHashID("Vand_Jorv_Move_Land"))
{
	m_uAnimID = kuAnimStill;
	SetMoveFlag(kuAlwaysCheckNextMoves | kuUseOwnerOri, true);
	SetMoveFlag(kuPreventTarget | kuPreventWeapon | kuPreventFire, false);
}

u32 Vand_Move_Land::AnimForControlSpeed(f32 fControlSpeed)
{
	// The limits are exclusive: 0.95 gives the full landing, exactly 0.9 the moving one, and 0 or
	// less the still one.
	if (fControlSpeed > kfFullPush)
		return kuAnimFull;
	return fControlSpeed > 0.0f ? kuAnimMoving : kuAnimStill;
}

f32 Vand_Move_Land::GetControlSpeed() const
{
	const Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer();
	return pxPlayer ? pxPlayer->m_fControlSpeed : 0.0f;
}

bool Vand_Move_Land::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move::ShouldStart(pxMsg))
		return false;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	const Kelvo_Physics_Object* pxBody = pxOwner ? pxOwner->m_pxDynamicObject : nullptr;
	// A rise has negative y, so -0.02 still passes as landed while -0.5 does not, even with the
	// floor touched.
	return pxBody && pxBody->GetActorJumpVelocity().y >= kfMinLandingSpeed && pxBody->IsInContactWithFloor();
}

bool Vand_Move_Land::Start(const Vand_Msg_Move_Start* pxMsg)
{
	// Chosen before the base Start so that the move starts with the animation for the present
	// push.
	m_uAnimID = AnimForControlSpeed(GetControlSpeed());
	if (!Vand_Move::Start(pxMsg))
		return false;
	if (Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer())
	{
		pxPlayer->m_uJumpCount = 0;
		pxPlayer->SetPlayerFlag(Vand_ClientEntity_Player::kuAirbourneControlOverride | Vand_ClientEntity_Player::kuJumpingUpAttractor,
								false);
		if (Kelvo_Physics_Object* pxBody = pxPlayer->m_pxDynamicObject)
			pxPlayer->m_fLastJumpDistance = Vand_Move_StartJump::FlatDistance(pxPlayer->m_xStartJumpPosition, pxBody->GetPosition());
	}
	return true;
}

bool Vand_Move_Land::HasFinished() const
{
	// Moving from a push of 0.5 to 0.95 changes the choice from 19 to 20 and ends this landing
	// early.
	if (AnimForControlSpeed(GetControlSpeed()) != m_uAnimID)
		return true;
	return Vand_Move::HasFinished();
}
