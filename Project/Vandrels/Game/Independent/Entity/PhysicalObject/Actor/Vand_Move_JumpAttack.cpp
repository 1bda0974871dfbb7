/*
 * Drives the mid-air attack on top of the melee move. ShouldStart wants a punch request and a body
 * off the floor, Start trims the jump velocity once, and Update caps the fall on each call.
 * GetVelocity supplies the forward motion separately from that jump velocity. For a player the
 * damage data comes from its metrics; otherwise the melee base fills it in.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_JumpAttack.h"

#include <algorithm>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor.h"

Vand_Move_JumpAttack::Vand_Move_JumpAttack(Vand_Movement_System* pxParent)
	: Vand_Player_Move_Melee(pxParent, Kelvo_GetHashID("Vand_Move_JumpAttack"))
{
	m_uAnimID = kuAnim;
	SetMoveFlag(kuAlwaysCheckNextMoves | kuHoldAnimAtEnd | kuUseOwnerOri, true);
	SetMoveFlag(kuPreventTarget | kuPreventWeapon, false);
}

bool Vand_Move_JumpAttack::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	// A player needs one of its three punch requests, while any other actor needs the general one.
	// The base check runs last, after the body is known to be off the floor.
	if (const Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer())
	{
		if (!pxPlayer->IsPlayerPunch1Requested() && !pxPlayer->IsPlayerPunch2Requested() && !pxPlayer->IsPlayerPunch3Requested())
			return false;
	}
	else if (!pxOwner || !pxOwner->IsPunchRequested())
		return false;
	if (!pxOwner || !pxOwner->m_pxDynamicObject || pxOwner->m_pxDynamicObject->IsInContactWithFloor())
		return false;
	return Vand_Player_Move_Melee::ShouldStart(pxMsg);
}

bool Vand_Move_JumpAttack::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Player_Move_Melee::Start(pxMsg))
		return false;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (pxOwner && pxOwner->m_pxDynamicObject)
	{
		// The rise and the flight stop at once; a fall goes on.
		const Kelvo_Vector_3 v = pxOwner->m_pxDynamicObject->GetActorJumpVelocity();
		// Positive y is downwards, so max drops a rise and keeps a fall: (2, -3, 1) becomes (0, 0,
		// 0), and (2, 6, 1) becomes (0, 6, 0).
		pxOwner->m_pxDynamicObject->SetActorJumpVelocity(Kelvo_Vector_3(0.0f, std::max(v.y, 0.0f), 0.0f));
	}
	return true;
}

Vand_Move* Vand_Move_JumpAttack::Update()
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (pxOwner && pxOwner->m_pxDynamicObject)
	{
		Kelvo_Vector_3 v = pxOwner->m_pxDynamicObject->GetActorJumpVelocity();
		// Only the downward speed is capped: 14 becomes 10, while 6 or a negative, rising value
		// passes unchanged.
		v.y = std::min(v.y, kfMaxFallSpeed);
		pxOwner->m_pxDynamicObject->SetActorJumpVelocity(v);
	}
	return Vand_Player_Move_Melee::Update();
}

void Vand_Move_JumpAttack::GetVelocity(Kelvo_Vector_3& v) const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
	{
		Vand_Player_Move_Melee::GetVelocity(v);
		return;
	}
	v = pxOwner->GetCurrentOrientation().GetColumn3() * kfForwardSpeed;
}

void Vand_Move_JumpAttack::FillInBeginMeleeMessageData(Vand_Message_Actor_BeginMeleeAttack* pxData) const
{
	// A null pxData also leaves pxPlayer null, so the dereference below is reached only with both
	// a message and a player.
	const Vand_ClientEntity_Player* pxPlayer = pxData ? GetOwnerPlayer() : nullptr;
	if (!pxPlayer)
	{
		Vand_Player_Move_Melee::FillInBeginMeleeMessageData(pxData);
		return;
	}
	const Vand_Player_Metrics& m = pxPlayer->GetMetrics();
	FillPlayerAttack(*pxData, m.m_fJumpAttackDamage, m.m_fJumpAttackRange, m.m_fJumpAttackHeight, m.m_fJumpAttackHalfAngle,
					 kuDamageFlags, 0.0f, false);
}
